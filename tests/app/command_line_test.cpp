// The command line: what it refuses (with a message and exit status 2), and where a window run's
// debug log goes.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/App.h"
#include "app/CommandLine.h"
#include "platform/Log.h"

namespace wf {
namespace {

namespace fs = std::filesystem;

struct Refused {
  std::vector<std::string> args;
  const char* why;
};

class CommandLineRefuses : public ::testing::TestWithParam<Refused> {};

TEST_P(CommandLineRefuses, WithAMessageAndStatusTwo) {
  // With the echo off, the debug log stays out of standard error, which has to begin with the
  // refusal itself.
  Debug::SetEcho(false);
  const CommandLine cl = ParseCommandLine(GetParam().args);
  EXPECT_FALSE(cl.error.empty()) << GetParam().why;
  ::testing::internal::CaptureStderr();
  ::testing::internal::CaptureStdout();
  // The same arguments go through the whole app, because a message from the parser alone does not
  // show that the run stops with status 2.
  const int status = RunApp(GetParam().args, nullptr);
  ::testing::internal::GetCapturedStdout();
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(status, 2) << GetParam().why;
  // rfind from position 0 can match at the very start or not at all, so this asks whether the
  // output begins with the program's name.
  EXPECT_EQ(err.rfind("wordfuse: ", 0), 0u) << err;
}

// The dates go past different kinds of month end: 2100 divides by 100 but not by 400, so it has no
// 29 February. For --dt, 0.0009 lies just under the smallest accepted step of 0.001, and nan is
// listed since a plain range comparison can let it through.
INSTANTIATE_TEST_SUITE_P(
    Cases, CommandLineRefuses,
    ::testing::Values(
        Refused{{"--save-dir", ""}, "an empty save folder"}, Refused{{"--data-dir", ""}, "an empty data folder"},
        Refused{{"--script", WORDFUSE_TEST_SOURCE_DIR}, "a folder as script"}, Refused{{"--script", ""}, "an empty script name"},
        Refused{{"--date", "2026-02-30"}, "February has no 30th"}, Refused{{"--date", "2026-02-29"}, "2026 is no leap year"},
        Refused{{"--date", "2100-02-29"}, "2100 is no leap year"}, Refused{{"--date", "2026-04-31"}, "April has 30 days"},
        Refused{{"--date", "2026-13-01"}, "no month 13"}, Refused{{"--date", "2026-01-00"}, "no day 0"},
        Refused{{"--dt", "1e-7"}, "a frame far below a millisecond"}, Refused{{"--dt", "0.0009"}, "just below a millisecond"},
        Refused{{"--dt", "1.5"}, "more than a second"}, Refused{{"--dt", "nan"}, "not a number"},
        Refused{{"--dt", "inf"}, "infinite"}, Refused{{"--renderer", "opengl"}, "a renderer it does not offer"},
        Refused{{"--renderer", "Software"}, "renderers are named in lower case"},
        Refused{{"--renderer"}, "a renderer needs its name"}, Refused{{"--replay"}, "a replay to watch needs its file"},
        Refused{{"--replay", ""}, "an empty replay name"}));

// The accepted neighbours of the refusals above: 2000 divides by 400 and so has its leap day, and
// a --dt of exactly 0.001 or 1 is still in range.
TEST(CommandLine, AcceptsTheEdgesOfItsRanges) {
  for (const auto& args : std::vector<std::vector<std::string>>{{"--date", "2024-02-29"},
                                                                {"--date", "2000-02-29"},
                                                                {"--date", "2026-12-31"},
                                                                {"--dt", "0.001"},
                                                                {"--dt", "1"},
                                                                {"--dt", "0.0166"},
                                                                {"--verbose"},
                                                                {"--frames", "3"}}) {
    const CommandLine cl = ParseCommandLine(args);
    EXPECT_EQ(cl.error, "") << args[0] << " " << args.back();
  }
  EXPECT_TRUE(ParseCommandLine({"--verbose"}).verbose);
  EXPECT_FALSE(ParseCommandLine({}).acceleratedRenderer);
  EXPECT_FALSE(ParseCommandLine({"--renderer", "software"}).acceleratedRenderer);
  EXPECT_TRUE(ParseCommandLine({"--renderer", "accelerated"}).acceleratedRenderer);
  EXPECT_NE(HelpText().find("--renderer"), std::string::npos);
  EXPECT_EQ(ParseCommandLine({"--date", "2024-02-29"}).date, "2024-02-29");
}

// Gives the file's bytes unchanged. A file that can't be opened gives an empty string, so a
// missing log shows up as a failed search in the caller.
std::string ReadAll(const fs::path& i_file) {
  std::ifstream in(i_file, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// A short run in a window (the test environment's dummy video driver).
class WindowRun : public ::testing::Test {
 protected:
  void SetUp() override {
    Debug::SetEcho(false);
    Debug::Clear();
    // The process id keeps test processes running at once out of each other's folder; tests in one
    // process share the name, hence the wipe first. The folder is made here because a test may put
    // a file in it before the app runs.
    _dir = fs::path(::testing::TempDir()) / ("wf-window-" + std::to_string(::getpid()));
    fs::remove_all(_dir);
    fs::create_directories(_dir);
  }
  void TearDown() override {
    Debug::SetEcho(false);
    std::error_code ec;
    fs::remove_all(_dir, ec);
  }
  // Runs the app; answers what it printed on standard error.
  std::string Run(std::vector<std::string> i_extra) {
    // Five frames on the game screen are enough to load the word list, whose "wordlist : " line
    // the tests use to see where the log went.
    std::vector<std::string> args = {
        "--save-dir", _dir.string(), "--data-dir", WORDFUSE_TEST_DATA_DIR, "--scene", "Game", "--seed", "3", "--frames", "5"};
    args.insert(args.end(), i_extra.begin(), i_extra.end());
    ::testing::internal::CaptureStderr();
    _status = RunApp(args, nullptr);
    return ::testing::internal::GetCapturedStderr();
  }
  fs::path _dir;
  int _status = -1;
};

TEST_F(WindowRun, KeepsTheDebugLogInTheSaveFolderAndOffTheTerminal) {
  // Leaves a log behind as an earlier run would; the check at the end expects it moved, unchanged,
  // to wordfuse.log.1.
  std::ofstream(_dir / "wordfuse.log") << "the run before\n";
  const std::string err = Run({});
  EXPECT_EQ(_status, 0);
  const std::string log = ReadAll(_dir / "wordfuse.log");
  EXPECT_NE(log.find("wordlist : "), std::string::npos) << log;
  EXPECT_EQ(err.find("wordlist : "), std::string::npos) << err;
  EXPECT_EQ(err.find("Save File Exist"), std::string::npos) << err;
  EXPECT_EQ(ReadAll(_dir / "wordfuse.log.1"), "the run before\n");
}

// The one line of a window run's log that the terminal always shows: how long the start took.
TEST_F(WindowRun, SaysOnceWhenTheFirstFrameWasShown) {
  for (const char* renderer : {"software", "accelerated"}) {
    const std::string err = Run({"--renderer", renderer});
    EXPECT_EQ(_status, 0) << renderer;
    const std::string prefix = "First frame presented : ";
    const auto at = err.find(prefix);
    ASSERT_NE(at, std::string::npos) << err;
    EXPECT_EQ(err.find(prefix, at + 1), std::string::npos) << err;
    // Cuts out what follows the prefix up to the line's end. For "First frame presented : 48 ms"
    // at position 0 the prefix is 24 long and the newline is at 29, which leaves 29 - 0 - 24 = 5
    // characters, "48 ms".
    const std::string rest = err.substr(at + prefix.size(), err.find('\n', at) - at - prefix.size());
    // The shortest valid rest is one digit and " ms"; stopping here on less also keeps size() - 3
    // below from wrapping.
    ASSERT_GE(rest.size(), 4u) << rest;
    EXPECT_EQ(rest.substr(rest.size() - 3), " ms") << rest;
    // The first character that is no digit must be the space before ms: index 2 in "48 ms", which
    // is 5 - 3. A sign or a decimal point would be found earlier.
    EXPECT_EQ(rest.find_first_not_of("0123456789"), rest.size() - 3) << rest;
    EXPECT_NE(ReadAll(_dir / "wordfuse.log").find(err.substr(at, err.find('\n', at) - at)), std::string::npos);
  }
}

TEST_F(WindowRun, VerboseAlsoPrintsTheLog) {
  const std::string err = Run({"--verbose"});
  EXPECT_EQ(_status, 0);
  EXPECT_NE(err.find("wordlist : "), std::string::npos);
  EXPECT_NE(ReadAll(_dir / "wordfuse.log").find("wordlist : "), std::string::npos);
}

TEST_F(WindowRun, SaysOnceThatSoundIsOffWhenNoDeviceOpens) {
  const char* before = std::getenv("SDL_AUDIODRIVER");
  // Copied at once, as setenv may overwrite or free the text getenv points to.
  const std::string saved = before ? before : "";
  ::setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  const std::string err = Run({});
  // Put back before the checks, so that a failed ASSERT, which leaves the test at once, can't pass
  // the bad driver on to later tests.
  if (before) ::setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
  else ::unsetenv("SDL_AUDIODRIVER");
  EXPECT_EQ(_status, 0);
  const std::string line = "wordfuse: sound is off (no audio device could be opened)\n";
  const auto at = err.find(line);
  ASSERT_NE(at, std::string::npos) << err;
  EXPECT_EQ(err.find(line, at + 1), std::string::npos);
  EXPECT_EQ(err.find("Audio Open Failed"), std::string::npos) << err;
}

// With no sound device, the sound libraries' own complaints (ALSA writes its errors straight to
// standard error) go to the debug log: the terminal keeps the game's own lines.
TEST_F(WindowRun, TheSoundLibrariesErrorsGoToTheLogNotTheTerminal) {
  struct Saved {
    const char* name;
    std::string value;
    // Tells a variable that was empty from one that was absent, which has to be unset again and
    // not set to "".
    bool set;
  };
  std::vector<Saved> saved;
  for (const char* name : {"SDL_AUDIODRIVER", "AUDIODEV"}) {
    const char* v = std::getenv(name);
    saved.push_back({name, v ? v : "", v != nullptr});
  }
  // ALSA itself, asked for a device that exists nowhere: it always says so.
  ::setenv("SDL_AUDIODRIVER", "alsa", 1);
  ::setenv("AUDIODEV", "wordfuse-no-such-device", 1);
  const std::string err = Run({});
  for (const Saved& s : saved) {
    if (s.set) ::setenv(s.name, s.value.c_str(), 1);
    else ::unsetenv(s.name);
  }
  EXPECT_EQ(_status, 0);
  std::vector<std::string> lines;
  std::istringstream in(err);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  // Exactly two lines, so a single ALSA message reaching the terminal fails the test.
  ASSERT_EQ(lines.size(), 2u) << err;
  EXPECT_EQ(lines[0].rfind("First frame presented : ", 0), 0u) << err;
  EXPECT_EQ(lines[1], "wordfuse: sound is off (no audio device could be opened)");
  const std::string log = ReadAll(_dir / "wordfuse.log");
  EXPECT_NE(log.find("ALSA lib "), std::string::npos) << log;
  EXPECT_NE(log.find("Unknown PCM wordfuse-no-such-device"), std::string::npos) << log;
  // find gives positions, so the smaller one was written first: library messages must be fed into
  // the log as they come, not gathered and added at the end.
  EXPECT_LT(log.find("ALSA lib "), log.find("Audio Open Failed")) << "in the order they were said";
}

TEST(HeadlessRun, KeepsTheLogOnStandardErrorAndWritesNoFile) {
  const fs::path dir = fs::path(::testing::TempDir()) / ("wf-headless-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  Debug::SetEcho(true);  // as a fresh process starts
  ::testing::internal::CaptureStderr();
  const int status = RunApp(
      {"--headless", "--save-dir", dir.string(), "--data-dir", WORDFUSE_TEST_DATA_DIR, "--scene", "Game", "--frames", "2"},
      nullptr);
  const std::string err = ::testing::internal::GetCapturedStderr();
  // Off again for the tests that follow in this process, as the echo setting outlives the test.
  Debug::SetEcho(false);
  EXPECT_EQ(status, 0);
  EXPECT_NE(err.find("wordlist : "), std::string::npos);
  EXPECT_FALSE(fs::exists(dir / "wordfuse.log"));
  std::error_code ec;
  fs::remove_all(dir, ec);
}

}  // namespace
}  // namespace wf
