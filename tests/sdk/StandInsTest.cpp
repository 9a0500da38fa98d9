#include "sdk/ads/Delivery.h"
#include "sdk/ads/PrimaryNetwork.h"
#include "sdk/ads/SecondaryNetwork.h"
#include "sdk/ads/StandIns.h"
#include "sdk/remoteconfig/RemoteConfig.h"
#include "tests/sdk/SdkTestSupport.h"
#include "tests/support/TestSupport.h"

using namespace sdktest;

namespace {

struct StandInsTest : SdkTest {
  testsupport::TempDir dir;
  // Assets come from the source tree, but data goes to a temporary directory, so each test has its
  // own place for the cache file.
  sdk::StandInOptions options() {
    sdk::StandInOptions o;
    o.assetsDir = testsupport::sourceDir() / "assets";
    o.dataDir = dir.path();
    return o;
  }
};

TEST_F(StandInsTest, FlagsSetTheBehaviourFileTheAddressAndWhereTheConfigurationIsKept) {
  testsupport::writeFile(dir / "ads.json", R"({"primary": {"initializeLatency": 1.5},
      "secondary": {"initialize": {"result": "failed"}}})");
  sdk::StandInOptions o = options();
  o.adsFile = (dir / "ads.json").string();
  o.remoteConfigAddress = "http://127.0.0.1:8080/config.json";
  std::string error;
  ASSERT_TRUE(sdk::configureFromFlags(o, error)) << error;
  EXPECT_DOUBLE_EQ(sdk::PrimaryNetwork::instance().script().initializeLatency, 1.5);
  EXPECT_FALSE(sdk::SecondaryNetwork::instance().script().initializeSucceeds);
  EXPECT_EQ(sdk::RemoteConfig::instance().address(), "http://127.0.0.1:8080/config.json");
  EXPECT_EQ(sdk::RemoteConfig::instance().cacheFile(), dir / sdk::kRemoteConfigCacheName);
  // The worker thread flag was not set, so delivery stays on the frame clock.
  EXPECT_EQ(sdk::Delivery::instance().mode(), sdk::DeliveryMode::FrameClock);
}

TEST_F(StandInsTest, WithoutAnAdsFileTheShippedOneIsUsed) {
  std::string error;
  sdk::StandInOptions o = options();
  o.workerThreadDelivery = true;
  ASSERT_TRUE(sdk::configureFromFlags(o, error)) << error;
  EXPECT_DOUBLE_EQ(sdk::PrimaryNetwork::instance().script().banner.refreshSeconds, 60) << "from assets/config/ads.json";
  EXPECT_EQ(sdk::Delivery::instance().mode(), sdk::DeliveryMode::WorkerThread);
  // The reset has to undo the delivery mode as well, or worker thread delivery would carry on
  // after it.
  sdk::resetStandIns();
  EXPECT_EQ(sdk::Delivery::instance().mode(), sdk::DeliveryMode::FrameClock);
}

TEST_F(StandInsTest, ABrokenAdsFileIsRefusedWithItsNameAndPathAndTheDefaultsStay) {
  testsupport::writeFile(dir / "ads.json", R"({"primary": {"interstitial": {"loads": [{"result": "always"}]}}})");
  sdk::StandInOptions o = options();
  o.adsFile = (dir / "ads.json").string();
  std::string error;
  EXPECT_FALSE(sdk::configureFromFlags(o, error));
  // Starts at the file name, so the temporary directory does not matter; the 0 is the index of the
  // bad step in loads.
  EXPECT_NE(error.find("ads.json' at /primary/interstitial/loads/0/result"), std::string::npos) << error;
  // The first default step still gives an ad, so nothing of the refused file was applied.
  EXPECT_EQ(sdk::PrimaryNetwork::instance().script().interstitial.loads.take().result, sdk::LoadStep::Result::Ad);
}

}  // namespace
