/*
 * Checks the AdsManager prefab as it lies in the assets folder, not the copy of it that
 * createManager builds in code. One test validates the files without creating anything. The others
 * spawn the prefab into the fixture's world and look first at its wiring, then at how it lives
 * through start-up, a scene unload and a second instance.
 */
#include <gtest/gtest.h>

#include "engine/scene/AssetsRoot.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/PrefabLibrary.h"
#include "engine/scene/Validate.h"
#include "tests/ads/AdsTestSupport.h"

using namespace adstest;
using engine::GameObject;

namespace {

// The assets root is not held by the fixture, so the destructor resets it for the tests that
// follow. AdsTest's constructor has run by then, so spawn() finds a runtime and a world ready.
struct AdsPrefabTest : AdsTest {
  AdsPrefabTest() { engine::setAssetsRoot(testsupport::sourceDir() / "assets"); }
  ~AdsPrefabTest() override { engine::resetAssetsRoot(); }
  GameObject* spawn() { return engine::instantiate(engine::PrefabRef{"AdsManager.json"}, {}, {}); }
};

// The whole assets tree is validated, but only errors in files named after AdsManager fail here.
// The count of prefabs keeps the test from passing on a folder where none was found.
TEST_F(AdsPrefabTest, TheShippedPrefabIsValid) {
  engine::ValidationReport report = engine::validateAssets(testsupport::sourceDir() / "assets");
  for (auto& e : report.errors) EXPECT_EQ(e.file.find("AdsManager"), std::string::npos) << e.text();
  EXPECT_GE(report.prefabs, 1);
}

// No frame runs after spawn(), so both singletons and all the references must be in place as soon
// as instantiate returns.
TEST_F(AdsPrefabTest, TheManagerAndItsRulesComeWiredToTheirPanels) {
  GameObject* root = spawn();
  ASSERT_NE(root, nullptr) << testing::PrintToString(lines());
  auto* manager = root->getComponent<MyAdsManager>();
  auto* holder = root->getComponent<AdsRemoteConfigManager>();
  ASSERT_NE(manager, nullptr);
  ASSERT_NE(holder, nullptr);
  EXPECT_EQ(MyAdsManager::Instance(), manager);
  EXPECT_EQ(AdsRemoteConfigManager::launch().Instance.get(), holder);
  ASSERT_TRUE(manager->UI.noInternetPanel);
  EXPECT_EQ(manager->UI.noInternetPanel->name(), "NoInternetPanel");
  EXPECT_FALSE(manager->UI.noInternetPanel->activeSelf());
  ASSERT_TRUE(manager->UI.AppOpenForegroundLoadingBG);
  EXPECT_EQ(manager->UI.AppOpenForegroundLoadingBG->name(), "AppOpenLoadingBG");
  ASSERT_TRUE(manager->simpleBanner);
  EXPECT_EQ(manager->simpleBanner->name(), "SimpleBanner");
  EXPECT_EQ(manager->adType, AdType::TestAds);
  EXPECT_EQ(manager->bannerPosition, sdk::AdPosition::Top);
  EXPECT_TRUE(manager->isUnityInterstitialReady());
  EXPECT_TRUE(manager->isUnityVideoReady());
}

// The second instance is held in a Ref because it is destroyed within one frame: the Ref then
// reads false, where a plain pointer would dangle. The first manager and its holder must stay the
// registered ones.
TEST_F(AdsPrefabTest, AnInstanceInitialisesSurvivesSceneChangesAndASecondOneGoesAway) {
  GameObject* first = spawn();
  ASSERT_NE(first, nullptr);
  runFor(8);
  MyAdsManager* manager = first->getComponent<MyAdsManager>();
  EXPECT_TRUE(manager->isAdmobInitialized);
  EXPECT_EQ(logged("Unity Ads initialization complete."), 1);
  world->unloadSceneObjects();
  ASSERT_EQ(MyAdsManager::Instance(), manager);
  engine::Ref<GameObject> second(spawn());
  ASSERT_TRUE(second);
  frame();
  EXPECT_FALSE(second);
  EXPECT_EQ(MyAdsManager::Instance(), manager);
  EXPECT_EQ(AdsRemoteConfigManager::launch().Instance.get(), first->getComponent<AdsRemoteConfigManager>());
}

}  // namespace
