#pragma once

#include <filesystem>
#include <string>

// Setting up the stand-in networks and the remote configuration client for one run.
namespace sdk {

struct StandInOptions {
  /// --ads FILE; empty: the shipped assets/config/ads.json (built-in defaults if that is missing).
  std::string adsFile;
  /// --remote-config ADDRESS (http://host[:port]/path, file:///path or a path); empty: none.
  std::string remoteConfigAddress;
  /// The shipped assets folder, where the default behaviour file lives.
  std::filesystem::path assetsDir;
  /// The user's data folder; the last good remote configuration is kept there. Empty: not kept.
  std::filesystem::path dataDir;
  /// Windowed runs: callbacks come from a worker thread on the wall clock. Headless runs keep
  /// false, so events follow the frame clock and every run is identical.
  bool workerThreadDelivery = false;
};

/// Applies the options. A behaviour file that cannot be read or has a fault returns false with
/// error naming the file and the JSON path; the networks then keep their built-in behaviour.
bool configureFromFlags(const StandInOptions& options, std::string& error);

/// The file name of the last good remote configuration inside the data folder.
inline constexpr const char* kRemoteConfigCacheName = "remote-config.json";

/// A fresh launch for every stand-in: both networks, the remote configuration client and the
/// delivery queue (pending events dropped, frame-clock mode).
void resetStandIns();

}  // namespace sdk
