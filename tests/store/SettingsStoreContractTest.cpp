// The behaviour every settings store shares, run against the memory store and the SQLite store.
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <memory>

#include "engine/store/MemorySettingsStore.h"
#include "engine/store/SqliteSettingsStore.h"
#include "tests/support/TestSupport.h"

namespace engine {
namespace {

// One store to hold to the contract. A further store joins by adding its StoreKind to the list at
// the end; the name becomes part of the test's name.
struct StoreKind {
  const char* name;
  std::function<std::unique_ptr<SettingsStore>(const std::filesystem::path& folder)> make;
};

class SettingsStoreContract : public testing::TestWithParam<StoreKind> {
 protected:
  testsupport::TempDir dir;
  // Declared after dir, so the folder exists when the store is made and outlives it on the way
  // down.
  std::unique_ptr<SettingsStore> store = GetParam().make(dir.path());
};

TEST_P(SettingsStoreContract, AbsentKeyReadsAsFallback) {
  EXPECT_EQ(store->getInt("Score"), 0);
  EXPECT_EQ(store->getInt("Score", 7), 7);
  // Asking with a fallback of 7 must not have stored it.
  EXPECT_FALSE(store->hasKey("Score"));
  EXPECT_TRUE(store->all().empty());
}

TEST_P(SettingsStoreContract, WrittenValueReadsBackAndOverwrites) {
  store->setInt("Score", 150);
  EXPECT_EQ(store->getInt("Score"), 150);
  // A stored value wins over the fallback.
  EXPECT_EQ(store->getInt("Score", 7), 150);
  EXPECT_TRUE(store->hasKey("Score"));
  store->setInt("Score", 40);
  EXPECT_EQ(store->getInt("Score"), 40);
  EXPECT_EQ(store->all().size(), 1u);
}

TEST_P(SettingsStoreContract, KeepsIntegerExtremes) {
  for (int value : {INT_MIN, INT_MAX, 0, -1, 1}) {
    store->setInt("RopeCount", value);
    // The fallback 99 is none of the tested values, so a lost value shows up. This matters for 0,
    // which a plain getInt also gives for an absent key.
    EXPECT_EQ(store->getInt("RopeCount", 99), value);
  }
}

TEST_P(SettingsStoreContract, KeysAreCaseSensitive) {
  store->setInt("unlockNum", 3);
  store->setInt("UnlockNum", 5);
  EXPECT_EQ(store->getInt("unlockNum"), 3);
  EXPECT_EQ(store->getInt("UnlockNum"), 5);
  // A third spelling matches neither of the stored keys.
  EXPECT_EQ(store->getInt("unlocknum"), 0);
  EXPECT_FALSE(store->hasKey("UNLOCKNUM"));
}

TEST_P(SettingsStoreContract, AllListsEveryKeySortedByKey) {
  store->setInt("Score", 1);
  store->setInt("Mode", 2);
  store->setInt("PTC", 1);
  store->setInt("Player1", 1);
  using Entries = std::vector<std::pair<std::string, int>>;
  // Order is by byte value: "PTC" comes before "Player1" because 'T' (84) is below 'l' (108).
  EXPECT_EQ(store->all(), (Entries{{"Mode", 2}, {"PTC", 1}, {"Player1", 1}, {"Score", 1}}));
}

INSTANTIATE_TEST_SUITE_P(
    Stores, SettingsStoreContract,
    testing::Values(StoreKind{"Memory",
                              [](const std::filesystem::path&) -> std::unique_ptr<SettingsStore> {
                                // The memory store has no use for the folder, but both makers
                                // share one signature.
                                return std::make_unique<MemorySettingsStore>();
                              }},
                    StoreKind{
                        "Sqlite",
                        [](const std::filesystem::path& folder) -> std::unique_ptr<SettingsStore> {
                          return SqliteSettingsStore::open(folder / "settings.db");
                        }}),
    [](const testing::TestParamInfo<StoreKind>& kind) { return std::string(kind.param.name); });

}  // namespace
}  // namespace engine
