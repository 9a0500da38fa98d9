/*
 * Applies one run's options to the delivery queue, the remote configuration client and both ad
 * networks, and puts them all back to a fresh launch.
 */
#include "sdk/ads/StandIns.h"

#include "sdk/ads/AdsScript.h"
#include "sdk/ads/Delivery.h"
#include "sdk/ads/PrimaryNetwork.h"
#include "sdk/ads/SecondaryNetwork.h"
#include "sdk/remoteconfig/RemoteConfig.h"

namespace sdk {

bool configureFromFlags(const StandInOptions& options, std::string& error) {
  error.clear();
  // These settings are made before the script is read, so they stay applied even when a faulty
  // file makes the function return false.
  Delivery::instance().setMode(options.workerThreadDelivery ? DeliveryMode::WorkerThread : DeliveryMode::FrameClock);
  RemoteConfig& config = RemoteConfig::instance();
  config.setAddress(options.remoteConfigAddress);
  config.setCacheFile(options.dataDir.empty() ? std::filesystem::path() : options.dataDir / kRemoteConfigCacheName);

  std::filesystem::path file = options.adsFile;
  std::error_code ec;
  if (file.empty()) {
    file = options.assetsDir / "config" / "ads.json";
    // Only the default file may be missing; a path given in adsFile goes on to loadAdsScript()
    // regardless.
    if (options.assetsDir.empty() || !std::filesystem::exists(file, ec)) return true;  // built-in behaviour
  }
  auto script = loadAdsScript(file, error);
  if (!script) return false;
  PrimaryNetwork::instance().setScript(script->primary);
  SecondaryNetwork::instance().setScript(script->secondary);
  return true;
}

void resetStandIns() {
  Delivery::instance().reset();
  Delivery::instance().setMode(DeliveryMode::FrameClock);
  PrimaryNetwork::instance().reset();
  SecondaryNetwork::instance().reset();
  RemoteConfig::instance().reset();
}

}  // namespace sdk
