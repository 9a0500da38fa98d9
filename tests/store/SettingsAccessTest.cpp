/*
 * Checks the settings() accessor in both its states: with nothing installed it hands out one
 * memory-backed store, and setSettings() redirects it to a caller's store until nullptr is passed.
 */
#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "engine/store/MemorySettingsStore.h"
#include "engine/store/SettingsStore.h"

namespace engine {
namespace {

class SettingsAccess : public testing::Test {
 protected:
  Runtime runtime;  // a fresh launch: its own memory-only stand-in
};

TEST_F(SettingsAccess, StandInIsAMemoryStoreUntilOneIsInstalled) {
  SettingsStore& standIn = settings();
  EXPECT_NE(dynamic_cast<MemorySettingsStore*>(&standIn), nullptr);
  standIn.setInt("Score", 10);
  EXPECT_EQ(settings().getInt("Score"), 10);
  EXPECT_EQ(&settings(), &standIn);
}

TEST_F(SettingsAccess, InstalledStoreReceivesReadsAndWritesUntilCleared) {
  SettingsStore& standIn = settings();
  MemorySettingsStore mine;
  setSettings(&mine);
  settings().setInt("Mode", 2);
  EXPECT_EQ(mine.getInt("Mode"), 2);
  EXPECT_FALSE(standIn.hasKey("Mode"));
  setSettings(nullptr);
  EXPECT_EQ(&settings(), &standIn);
  EXPECT_EQ(settings().getInt("Mode"), 0);
}

}  // namespace
}  // namespace engine
