#include <gtest/gtest.h>

#include <sstream>

#include "engine/core/Debug.h"
#include "engine/store/DataDir.h"
#include "engine/store/SettingsCommand.h"
#include "engine/store/SqliteSettingsStore.h"
#include "tests/support/TestSupport.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

struct CommandResult {
  int code;
  std::string out;
  std::string err;
};

class SettingsCommandTest : public testing::Test {
 protected:
  CommandResult run(std::vector<std::string> args) {
    std::ostringstream out, err;
    int code = runSettingsCommand(args, dataDir, out, err);
    return {code, out.str(), err.str()};
  }

  testsupport::TempDir dir;
  fs::path dataDir = dir / "data";
};

TEST_F(SettingsCommandTest, SetThenGetAndListShowWhatTheGameReads) {
  EXPECT_EQ(run({"set", "Score", "1500"}).code, 0);
  EXPECT_EQ(run({"set", "Mode", "-2147483648"}).code, 0);
  EXPECT_EQ(run({"set", "unlockNum", "2147483647"}).code, 0);
  EXPECT_EQ(run({"set", "Score", "1600"}).code, 0);

  CommandResult got = run({"get", "Score"});
  EXPECT_EQ(got.code, 0);
  EXPECT_EQ(got.out, "1600\n");
  CommandResult listed = run({"list"});
  EXPECT_EQ(listed.code, 0);
  EXPECT_EQ(listed.out, "Mode=-2147483648\nScore=1600\nunlockNum=2147483647\n");
  EXPECT_EQ(listed.err, "");

  auto store = SqliteSettingsStore::open(settingsFilePath(dataDir));
  EXPECT_EQ(store->getInt("Score"), 1600);
  EXPECT_EQ(store->getInt("Mode"), -2147483648);
}

TEST_F(SettingsCommandTest, AbsentKeyPrintsZeroAndEmptyStoreListsNothing) {
  CommandResult got = run({"get", "PTC"});
  EXPECT_EQ(got.code, 0);
  EXPECT_EQ(got.out, "0\n");
  CommandResult listed = run({"list"});
  EXPECT_EQ(listed.code, 0);
  EXPECT_EQ(listed.out, "");
}

TEST_F(SettingsCommandTest, ValueThatIsNotAWholeNumberIsRefused) {
  ASSERT_EQ(run({"set", "Score", "10"}).code, 0);
  for (const char* bad :
       {"abc", "1.5", "", "12abc", " 5", "+5", "0x10", "2147483648", "-2147483649"}) {
    CommandResult result = run({"set", "Score", bad});
    EXPECT_EQ(result.code, 2) << bad;
    EXPECT_NE(result.err.find(std::string("\"") + bad + "\" is not a whole number"),
              std::string::npos)
        << result.err;
    EXPECT_EQ(result.out, "");
  }
  EXPECT_EQ(run({"get", "Score"}).out, "10\n");
}

TEST_F(SettingsCommandTest, WrongCommandShowsUsage) {
  using Args = std::vector<std::string>;
  for (const Args& args : {Args{}, Args{"get"}, Args{"set", "Score"}, Args{"list", "x"},
                           Args{"delete", "Score"}, Args{"set", "a", "1", "2"}}) {
    CommandResult result = run(args);
    EXPECT_EQ(result.code, 2);
    EXPECT_NE(result.err.find("usage: settings"), std::string::npos);
  }
}

TEST_F(SettingsCommandTest, StoreThatCannotBeUsedIsReportedAsAFailure) {
  testsupport::writeFile(dataDir, "a file where the data folder should be");
  LogCapture log;
  using Args = std::vector<std::string>;
  for (const Args& args : {Args{"list"}, Args{"get", "Score"}, Args{"set", "Score", "5"}}) {
    CommandResult result = run(args);
    EXPECT_EQ(result.code, 1) << args[0];
    EXPECT_EQ(result.out, "") << args[0];
    EXPECT_NE(result.err.find(settingsFilePath(dataDir).string()), std::string::npos) << result.err;
  }
  EXPECT_TRUE(log.contains("will not be saved"));
}

}  // namespace
}  // namespace engine
