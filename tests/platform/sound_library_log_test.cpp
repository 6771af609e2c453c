// The sound libraries' error output held for the debug log: SDL's log through its output
// function, what waits is bounded, and giving the outputs back leaves nothing captured.
#include <gtest/gtest.h>

#include <SDL.h>

#include <string>
#include <vector>

#include "platform/sdl/SoundLibraryLog.h"

namespace wf {
namespace {

class SoundLibraryLogTest : public ::testing::Test {
 protected:
  void SetUp() override { SoundLibraryLog::Take(); }
  void TearDown() override {
    SoundLibraryLog::Restore();
    SoundLibraryLog::Take();
  }
};

TEST_F(SoundLibraryLogTest, SdlsLogIsHeldOnlyWhileCaptured) {
  SoundLibraryLog::Capture();
  SDL_LogCritical(SDL_LOG_CATEGORY_AUDIO, "no device %d", 7);
  EXPECT_EQ(SoundLibraryLog::Take(), std::vector<std::string>{"SDL : no device 7"});
  EXPECT_TRUE(SoundLibraryLog::Take().empty()) << "taken once";
  SoundLibraryLog::Restore();
  ::testing::internal::CaptureStderr();
  SDL_LogCritical(SDL_LOG_CATEGORY_AUDIO, "back to SDL's own");
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("back to SDL's own"), std::string::npos);
  EXPECT_TRUE(SoundLibraryLog::Take().empty());
}

TEST_F(SoundLibraryLogTest, WhatACaptureKeepsIsBoundedAndTheRestCounted) {
  SoundLibraryLog::Capture();
  SoundLibraryLog::Hold(std::string(SoundLibraryLog::kMaxLineBytes * 3, 'x'));
  const std::vector<std::string> first = SoundLibraryLog::Take();
  ASSERT_EQ(first.size(), 1u);
  EXPECT_EQ(first[0].size(), SoundLibraryLog::kMaxLineBytes) << "a line is cut to its bound";
  // Taken in batches or not, the capture keeps kMaxHeld lines in all.
  for (std::size_t i = 1; i < SoundLibraryLog::kMaxHeld / 2; ++i) SoundLibraryLog::Hold("line " + std::to_string(i));
  EXPECT_EQ(SoundLibraryLog::Take().size(), SoundLibraryLog::kMaxHeld / 2 - 1);
  for (std::size_t i = SoundLibraryLog::kMaxHeld / 2; i < SoundLibraryLog::kMaxHeld + 5; ++i)
    SoundLibraryLog::Hold("line " + std::to_string(i));
  const std::vector<std::string> rest = SoundLibraryLog::Take();
  ASSERT_EQ(rest.size(), SoundLibraryLog::kMaxHeld - SoundLibraryLog::kMaxHeld / 2 + 1);
  EXPECT_EQ(rest[rest.size() - 2], "line " + std::to_string(SoundLibraryLog::kMaxHeld - 1));
  EXPECT_EQ(rest.back(), "(sound library lines dropped: 5)");
  SoundLibraryLog::Hold("later");
  EXPECT_EQ(SoundLibraryLog::Take(), std::vector<std::string>{"(sound library lines dropped: 1)"});
  // A new capture keeps lines again.
  SoundLibraryLog::Restore();
  SoundLibraryLog::Capture();
  SoundLibraryLog::Hold("again");
  EXPECT_EQ(SoundLibraryLog::Take(), std::vector<std::string>{"again"});
}

}  // namespace
}  // namespace wf
