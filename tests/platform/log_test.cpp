// The debug log's file: every line goes in, the run before is kept beside it, and it stops at its
// size bound with one line saying so.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/Log.h"

namespace wf {
namespace {

namespace fs = std::filesystem;

// Drives the static Debug log through a folder of its own and compares what arrives in the file,
// on stderr and in memory. The fixture resets the echo and the memory before each test and closes
// the file afterwards, since that state outlives a single test. Memory takes lines whether or not
// a file is open, which the tests use to tell a closed or refused file from a lost line.
std::string ReadAll(const fs::path& i_file) {
  std::ifstream in(i_file, std::ios::binary);
  std::ostringstream s;
  // A file that could not be opened gives an empty string, so it shows up as a failed comparison.
  s << in.rdbuf();
  return s.str();
}

class LogFile : public ::testing::Test {
 protected:
  void SetUp() override {
    Debug::SetEcho(false);
    Debug::Clear();
    // The process id keeps test processes running side by side out of each other's folder.
    _dir = fs::path(::testing::TempDir()) / ("wf-log-" + std::to_string(::getpid()));
    fs::remove_all(_dir);
  }
  void TearDown() override {
    Debug::CloseFile();
    // With an error code, a failed removal does not throw out of the teardown.
    std::error_code ec;
    fs::remove_all(_dir, ec);
  }
  fs::path _dir;
};

TEST_F(LogFile, TakesEveryLineAndKeepsTheRunBefore) {
  const fs::path file = _dir / "sub" / "wordfuse.log";
  ASSERT_TRUE(Debug::OpenFile(file));  // makes the folder
  Debug::Log("first run");
  Debug::CloseFile();
  // Opening the same path again moves the first run's file aside instead of appending to it.
  ASSERT_TRUE(Debug::OpenFile(file));
  Debug::Log("SetWord : CAT");
  Debug::Log("second line");
  Debug::CloseFile();
  Debug::Log("after the file closed");
  EXPECT_EQ(ReadAll(file), "SetWord : CAT\nsecond line\n");
  // += adds to the file name without a separator, giving wordfuse.log.1 in the same folder.
  EXPECT_EQ(ReadAll(fs::path(file) += ".1"), "first run\n");
  // The lines still reach the in-memory log as before.
  EXPECT_TRUE(Debug::Contains("SetWord : CAT"));
  EXPECT_TRUE(Debug::Contains("after the file closed"));
}

TEST_F(LogFile, StopsAtItsBoundWithOneClosingLine) {
  const fs::path file = _dir / "wordfuse.log";
  ASSERT_TRUE(Debug::OpenFile(file, 200));
  // The hundred lines come to 790 bytes, far past the bound of 200, which must also hold the
  // 41-byte closing line.
  for (int i = 0; i < 100; ++i) Debug::Log("line " + std::to_string(i));
  // Read while the log is still open, so lines must reach the file without a close.
  const std::string text = ReadAll(file);
  EXPECT_LE(text.size(), 200u);
  EXPECT_EQ(text.rfind("line 0\nline 1\n", 0), 0u);
  const std::string closing = "Log File Full : later lines are left out\n";
  // Stops here on a short text, as the subtraction below would wrap around.
  ASSERT_GE(text.size(), closing.size());
  EXPECT_EQ(text.substr(text.size() - closing.size()), closing);
  EXPECT_EQ(text.find("line 99"), std::string::npos);
}

TEST_F(LogFile, EchoOffKeepsTheTerminalQuietButNoticesStillShow) {
  ::testing::internal::CaptureStderr();
  Debug::Log("a debug line");
  Debug::Notice("wordfuse: a notice");
  const std::string quiet = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(quiet, "wordfuse: a notice\n");
  Debug::SetEcho(true);
  ::testing::internal::CaptureStderr();
  Debug::Log("a debug line");
  Debug::Notice("wordfuse: a notice");
  const std::string loud = ::testing::internal::GetCapturedStderr();
  Debug::SetEcho(false);
  EXPECT_EQ(loud, "a debug line\nwordfuse: a notice\n");  // once each
}

TEST_F(LogFile, AFolderThatCannotBeMadeIsRefused) {
  fs::create_directories(_dir);
  // A regular file stands where the log's folder would have to be, so creating that folder fails.
  std::ofstream(_dir / "plain") << "x";
  EXPECT_FALSE(Debug::OpenFile(_dir / "plain" / "wordfuse.log"));
  Debug::Log("goes nowhere but memory");
  EXPECT_TRUE(Debug::Contains("goes nowhere but memory"));
}

}  // namespace
}  // namespace wf
