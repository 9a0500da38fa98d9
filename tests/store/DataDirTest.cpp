/*
 * Checks how the default data folder follows from HOME and XDG_DATA_HOME, and where the settings
 * file sits inside it. Scoped guards pin both variables before the path is asked for, so the
 * result does not depend on the environment the tests run in.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

#include "engine/store/DataDir.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Sets or unsets a variable for one test and puts the old value back.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    // The old value is copied into a string because a later setenv may invalidate the pointer
    // getenv returned. An empty optional means the variable was unset, and the destructor then
    // unsets it again.
    if (const char* old = std::getenv(name)) old_ = old;
    if (value)
      setenv(name, value, 1);
    else
      unsetenv(name);
  }
  ~ScopedEnv() {
    if (old_)
      setenv(name_, old_->c_str(), 1);
    else
      unsetenv(name_);
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  const char* name_;
  std::optional<std::string> old_;
};

struct DataDirCase {
  const char* xdgDataHome;  // nullptr: unset
  const char* expected;
};

class DefaultDataDir : public testing::TestWithParam<DataDirCase> {};

TEST_P(DefaultDataDir, FollowsTheXdgRules) {
  ScopedEnv home("HOME", "/home/player");
  ScopedEnv xdg("XDG_DATA_HOME", GetParam().xdgDataHome);
  EXPECT_EQ(defaultDataDir(), fs::path(GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DefaultDataDir,
    testing::Values(DataDirCase{"/data/xdg", "/data/xdg/stickcity"},
                    DataDirCase{nullptr, "/home/player/.local/share/stickcity"},
                    DataDirCase{"", "/home/player/.local/share/stickcity"},
                    DataDirCase{"relative/dir", "/home/player/.local/share/stickcity"}));

TEST(SettingsFilePath, IsSettingsDbInsideTheDataDir) {
  EXPECT_EQ(settingsFilePath("/data/stickcity"), fs::path("/data/stickcity/settings.db"));
}

}  // namespace
}  // namespace engine
