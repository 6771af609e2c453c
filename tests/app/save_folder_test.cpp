// Where the saves and the log go when the command line names no folder: the XDG base directories,
// where an empty or relative XDG_DATA_HOME counts as unset (not as the root, nor as a folder below
// wherever the game was started).
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/App.h"
#include "platform/Log.h"

namespace wf {
namespace {

namespace fs = std::filesystem;

// One row of the table: what the two variables hold and the folder that must come out. A null
// pointer and "" are separate inputs, since a variable can be set yet empty.
struct Place {
  const char* xdgDataHome;  // null: unset
  const char* home;
  const char* folder;  // "": none
};

class XdgSaveDirIs : public ::testing::TestWithParam<Place> {};

TEST_P(XdgSaveDirIs, AsTheBaseDirectoryRulesSay) {
  const Place& p = GetParam();
  // An expected "" becomes an empty path, so the rows with no usable folder compare against that.
  // The message swaps null for "(unset)" because streaming a null char pointer is undefined.
  EXPECT_EQ(XdgSaveDir(p.xdgDataHome, p.home), fs::path(p.folder))
      << "XDG_DATA_HOME=" << (p.xdgDataHome ? p.xdgDataHome : "(unset)") << " HOME=" << (p.home ? p.home : "(unset)");
}

// "~/share" counts as relative, as no shell expands the tilde here. A trailing slash changes
// nothing: "/srv/data/" and "/srv/data" give the same folder. HOME must be absolute as well:
// "data" with "home/ann" leaves no folder at all.
INSTANTIATE_TEST_SUITE_P(Cases, XdgSaveDirIs,
                         ::testing::Values(Place{nullptr, "/home/ann", "/home/ann/.local/share/Wordfuse/wordfuse"},
                                           Place{"", "/home/ann", "/home/ann/.local/share/Wordfuse/wordfuse"},
                                           Place{"data", "/home/ann", "/home/ann/.local/share/Wordfuse/wordfuse"},
                                           Place{"./share", "/home/ann", "/home/ann/.local/share/Wordfuse/wordfuse"},
                                           Place{"~/share", "/home/ann", "/home/ann/.local/share/Wordfuse/wordfuse"},
                                           Place{"/srv/data", "/home/ann", "/srv/data/Wordfuse/wordfuse"},
                                           Place{"/srv/data/", "/home/ann", "/srv/data/Wordfuse/wordfuse"},
                                           Place{"/srv/data", nullptr, "/srv/data/Wordfuse/wordfuse"},
                                           Place{"/", "/home/ann", "/Wordfuse/wordfuse"}, Place{nullptr, nullptr, ""},
                                           Place{"", "", ""}, Place{"data", "home/ann", ""}));

// A window run (the test environment's dummy video driver) without --save-dir, under a scratch
// HOME, started from a scratch folder: its log shows where its save folder went.
class DefaultSaveFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    Debug::SetEcho(false);
    Debug::Clear();
    // The process id keeps test processes running at the same time out of each other's folder;
    // what an earlier run left under the same id is removed first.
    _dir = fs::path(::testing::TempDir()) / ("wf-save-folder-" + std::to_string(::getpid()));
    fs::remove_all(_dir);
    fs::create_directories(_dir / "home");
    fs::create_directories(_dir / "started-here");
    _oldCwd = fs::current_path();
    // A relative save path would resolve against this folder, which is where the tests look for a
    // stray one.
    fs::current_path(_dir / "started-here");
    // Both values are kept before anything overwrites them. XDG_DATA_HOME is only kept here; each
    // test sets its own value before Run.
    Keep("HOME");
    Keep("XDG_DATA_HOME");
    ::setenv("HOME", (_dir / "home").c_str(), 1);
  }
  void TearDown() override {
    // A variable that was unset is unset again, not set to "".
    for (const auto& [name, value] : _kept)
      if (value) ::setenv(name.c_str(), value->c_str(), 1);
      else ::unsetenv(name.c_str());
    // Leaves the scratch folder before it is deleted, so the process isn't left in a removed
    // directory.
    fs::current_path(_oldCwd);
    std::error_code ec;
    fs::remove_all(_dir, ec);
  }
  // Copies the text, since a later setenv may invalidate the pointer getenv returned.
  void Keep(const char* i_name) {
    const char* v = std::getenv(i_name);
    _kept.emplace_back(i_name, v ? std::optional<std::string>(v) : std::nullopt);
  }
  int Run() {
    ::testing::internal::CaptureStderr();
    const int status = RunApp({"--data-dir", WORDFUSE_TEST_DATA_DIR, "--scene", "Game", "--seed", "3", "--frames", "5"}, nullptr);
    ::testing::internal::GetCapturedStderr();
    return status;
  }
  fs::path _dir;
  fs::path _oldCwd;
  std::vector<std::pair<std::string, std::optional<std::string>>> _kept;
};

TEST_F(DefaultSaveFolder, IsUnderHomeWhenXdgDataHomeIsEmptyOrRelative) {
  for (const char* value : {"", "rel"}) {
    ::setenv("XDG_DATA_HOME", value, 1);
    EXPECT_EQ(Run(), 0) << "XDG_DATA_HOME='" << value << "'";
    EXPECT_TRUE(fs::is_regular_file(_dir / "home/.local/share/Wordfuse/wordfuse/wordfuse.log"))
        << "XDG_DATA_HOME='" << value << "'";
    EXPECT_FALSE(fs::exists(_dir / "started-here/rel")) << "XDG_DATA_HOME='" << value << "'";
    // Clears the log of this pass, or the second value would find the first one's file and pass
    // without writing any.
    fs::remove_all(_dir / "home/.local");
  }
}

TEST_F(DefaultSaveFolder, IsUnderAnAbsoluteXdgDataHomeAndOwnerOnly) {
  ::setenv("XDG_DATA_HOME", (_dir / "xdg").c_str(), 1);
  EXPECT_EQ(Run(), 0);
  EXPECT_TRUE(fs::is_regular_file(_dir / "xdg/Wordfuse/wordfuse/wordfuse.log"));
  EXPECT_FALSE(fs::exists(_dir / "home/.local"));
  // Checks both levels below xdg, masking out the owner's bits: 0700 passes, 0755 fails.
  for (const fs::path& dir : {_dir / "xdg/Wordfuse", _dir / "xdg/Wordfuse/wordfuse"})
    EXPECT_EQ(fs::status(dir).permissions() & (fs::perms::group_all | fs::perms::others_all), fs::perms::none) << dir;
}

}  // namespace
}  // namespace wf
