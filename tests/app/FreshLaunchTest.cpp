/*
 * Plays two launches inside one process: the first changes settings, session, ads, queues,
 * platform and configuration, then ends with its block, and the second has to find defaults
 * everywhere. The state is reached through global accessors such as settings() and session(), so
 * the test depends on the first Runtime being destroyed before the second is made.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/anim/AnimatorControllerLibrary.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/Runtime.h"
#include "engine/core/World.h"
#include "engine/platform/AppConfig.h"
#include "engine/platform/Platform.h"
#include "engine/store/SettingsStore.h"
#include "game/ads/MyAdsManager.h"
#include "game/frontend/menuMangaer.h"
#include "game/level/LevelController.h"
#include "game/session/Session.h"
#include "game/vehicles/myScript.h"
#include "sdk/ads/Delivery.h"
#include "sdk/ads/PrimaryNetwork.h"
#include "sdk/ads/SecondaryNetwork.h"
#include "sdk/consent/ConsentInformation.h"
#include "sdk/remoteconfig/RemoteConfig.h"

using namespace engine;

namespace {

// The first launch leaves a mark on everything a launch owns; the second must see none of it.
TEST(FreshLaunchTest, ASecondRuntimeSeesNothingTheFirstLeftBehind) {
  // Declared outside the block so that the handle outlives its object and can be asked about
  // afterwards.
  ObjectHandle kept;
  {
    Runtime first;
    // Locals are destroyed in reverse order, so the world goes before the runtime it was made
    // under.
    World world;
    kept = world.createObject("kept").handle();
    settings().setInt("Score", 120);
    session().LevelNum = 4;
    session().next = true;
    session().inCar = true;
    MyAdsManager::launch().AdsForThreeGB = true;
    MyAdsManager::launch().onRewardedVideoAdsCompleteAction = [] {};
    // Posted but never drained here, as the first world runs no frame.
    MainThreadQueue::instance().post([] { FAIL() << "work queued by the first launch ran in the second"; });
    sdk::PrimaryNetwork::instance().initialize({});
    sdk::SecondaryNetwork::instance().initialize("game", true, nullptr);
    sdk::RemoteConfig::instance().setAddress("file:///nowhere.json");
    sdk::ConsentInformation::consentStatus();
    platform().openURL("https://example.org/first");
    AppConfig config;
    config.productName = "First";
    setAppConfig(config);
    AnimatorControllerLibrary::instance().add("first", std::make_shared<AnimatorController>());
    // Proves that deliveries are really waiting; without it the later check for zero could pass
    // with nothing ever queued.
    ASSERT_GT(sdk::Delivery::instance().pending(), 0u);
  }

  Runtime second;
  EXPECT_EQ(World::current(), nullptr);
  EXPECT_FALSE(Object::alive(kept));
  EXPECT_FALSE(settings().hasKey("Score"));
  EXPECT_EQ(session().LevelNum, 0);
  EXPECT_FALSE(session().next);
  EXPECT_FALSE(session().inCar);
  EXPECT_FALSE(MyAdsManager::launch().AdsForThreeGB);
  EXPECT_FALSE(MyAdsManager::launch().onRewardedVideoAdsCompleteAction);
  EXPECT_EQ(MainThreadQueue::instance().pending(), 0u);
  EXPECT_EQ(sdk::Delivery::instance().pending(), 0u);
  EXPECT_TRUE(sdk::PrimaryNetwork::instance().journal().entries().empty());
  EXPECT_FALSE(sdk::SecondaryNetwork::instance().isInitialized());
  EXPECT_TRUE(sdk::SecondaryNetwork::instance().journal().entries().empty());
  EXPECT_TRUE(sdk::RemoteConfig::instance().address().empty());
  EXPECT_FALSE(sdk::ConsentInformation::contacted());
  auto* headless = dynamic_cast<HeadlessPlatform*>(&platform());
  // Must stop the test on failure, because the next line dereferences the pointer.
  ASSERT_NE(headless, nullptr);
  EXPECT_TRUE(headless->openedURLs.empty());
  EXPECT_FALSE(appConfigInstalled());
  EXPECT_EQ(appConfig().productName, "Stick City");
  std::string error;
  EXPECT_EQ(AnimatorControllerLibrary::instance().get("first", error), nullptr);

  // And the second launch runs: a frame drains its own (empty) queue, nothing from the first.
  World world;
  // 120 frames of 1/60 s make two seconds of game time, giving leftover work a chance to run and
  // call FAIL.
  for (int i = 0; i < 120; ++i) world.runFrame(1.0f / 60);
  EXPECT_FALSE(sdk::PrimaryNetwork::instance().initialized());
}

}  // namespace
