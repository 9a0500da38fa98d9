// Without write access to the data folder nothing on disk changes and the game runs on memory.
#include <gtest/gtest.h>

#include <map>

#include "engine/core/Debug.h"
#include "engine/store/SqliteSettingsStore.h"
#include "tests/store/StoreTestSupport.h"
#include "tests/support/TestSupport.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using testsupport::readFile;
using testsupport::writeFile;

// Maps file names to their bytes, so comparing two snapshots shows added, removed and changed
// files alike.
std::map<std::string, std::string> snapshot(const fs::path& folder) {
  std::map<std::string, std::string> files;
  for (auto& entry : fs::directory_iterator(folder))
    files[entry.path().filename().string()] = readFile(entry.path());
  return files;
}

// Plain values carried out of the unprivileged run, so that the assertions can be made afterwards
// in the test itself.
struct Outcome {
  bool persistent;
  bool errorNamesFile;
  bool saysNotSaved;
  bool keepsValue;
  int lines;
};

enum class Content { Nothing, Garbage, HealthyStore };

class ReadOnlyFolderStore : public testing::TestWithParam<Content> {
 protected:
  testsupport::TempDir dir;
  fs::path file = dir / "settings.db";
};

TEST_P(ReadOnlyFolderStore, FallsBackToMemoryAndChangesNothingOnDisk) {
  if (GetParam() == Content::Garbage) writeFile(file, "this is not a database at all");
  // The temporary store is destroyed at the end of this statement, so the file is closed before
  // the snapshot is taken.
  if (GetParam() == Content::HealthyStore) SqliteSettingsStore::open(file)->setInt("Score", 5);
  auto before = snapshot(dir.path());

  std::optional<Outcome> outcome;
  {
    // The inner block ends this guard before the assertions and the final snapshot.
    storetest::ReadOnlyFolder readOnly(dir.path());
    outcome = storetest::runUnprivileged([&] {
      LogCapture log;
      auto store = SqliteSettingsStore::open(file);
      store->setInt("Score", 9);
      // The empty check comes first because entries()[0] does not exist when nothing was logged.
      bool error = !log.entries().empty() && log.entries()[0].level == LogLevel::Error;
      return Outcome{store->isPersistent(), error && log.contains(file.string()),
                     log.contains("will not be saved"), store->getInt("Score") == 9,
                     static_cast<int>(log.entries().size())};
    });
  }
  ASSERT_TRUE(outcome.has_value()) << "the unprivileged check did not finish";
  EXPECT_FALSE(outcome->persistent);
  EXPECT_TRUE(outcome->errorNamesFile);
  EXPECT_TRUE(outcome->saysNotSaved);
  EXPECT_TRUE(outcome->keepsValue);
  // With exactly one line allowed, that line has to be the error, name the file and say that
  // values will not be saved.
  EXPECT_EQ(outcome->lines, 1);
  EXPECT_EQ(snapshot(dir.path()), before);
}

std::string contentName(const testing::TestParamInfo<Content>& param) {
  // Indexed by the enum's value, so the names must stay in the order of Content.
  const char* names[] = {"Nothing", "Garbage", "HealthyStore"};
  return names[static_cast<int>(param.param)];
}

INSTANTIATE_TEST_SUITE_P(Contents, ReadOnlyFolderStore,
                         testing::Values(Content::Nothing, Content::Garbage, Content::HealthyStore),
                         contentName);

TEST(UnreadableStore, IsLeftAsItIsAndTheRunGoesOnInMemory) {
  testsupport::TempDir dir;
  fs::path file = dir / "settings.db";
  SqliteSettingsStore::open(file)->setInt("Score", 5);
  std::string original = readFile(file);
  // The folder is open to everyone and the file to no one. The unprivileged run could therefore
  // rename the file, and finding nothing moved aside shows that the store chose to leave it.
  chmod(dir.path().c_str(), 0777);
  chmod(file.c_str(), 0);

  struct Result {
    bool persistent;
    bool reportsMove;
    bool keepsValue;
  };
  auto result = storetest::runUnprivileged([&] {
    LogCapture log;
    auto store = SqliteSettingsStore::open(file);
    store->setInt("Mode", 1);
    return Result{store->isPersistent(), log.contains("moved"), store->getInt("Mode") == 1};
  });
  ASSERT_TRUE(result.has_value());
  EXPECT_FALSE(result->persistent);
  EXPECT_FALSE(result->reportsMove);
  EXPECT_TRUE(result->keepsValue);
  EXPECT_TRUE(storetest::movedAside(file).empty());
  // Permission has to come back before the comparison, or a test run without root rights could not
  // read the file.
  chmod(file.c_str(), 0644);
  EXPECT_EQ(readFile(file), original);
  EXPECT_EQ(SqliteSettingsStore::open(file)->getInt("Score"), 5);
}

}  // namespace
}  // namespace engine
