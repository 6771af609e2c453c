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

TEST_F(SoundLibraryLogTest, WhatWaitsIsBoundedAndTheRestCounted) {
  for (std::size_t i = 0; i < SoundLibraryLog::kMaxHeld + 5; ++i) SoundLibraryLog::Hold("line " + std::to_string(i));
  SoundLibraryLog::Hold(std::string(SoundLibraryLog::kMaxLineBytes * 3, 'x'));
  const std::vector<std::string> lines = SoundLibraryLog::Take();
  ASSERT_EQ(lines.size(), SoundLibraryLog::kMaxHeld + 1);
  EXPECT_EQ(lines.front(), "line 0");
  EXPECT_EQ(lines[SoundLibraryLog::kMaxHeld - 1], "line " + std::to_string(SoundLibraryLog::kMaxHeld - 1));
  EXPECT_EQ(lines.back(), "(6 more lines of the sound libraries dropped)");
  SoundLibraryLog::Hold(std::string(SoundLibraryLog::kMaxLineBytes * 3, 'x'));
  const std::vector<std::string> long_ = SoundLibraryLog::Take();
  ASSERT_EQ(long_.size(), 1u) << "the count starts again";
  EXPECT_EQ(long_[0].size(), SoundLibraryLog::kMaxLineBytes);
}

}  // namespace
}  // namespace wf
