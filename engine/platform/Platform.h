#pragma once

#include <functional>
#include <string>
#include <vector>

namespace engine {

enum class NetworkReachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };

/// What the operating system offers the game: network state, device memory, opening addresses,
/// quitting, and the app going to the background and back. One implementation per platform;
/// headless runs and tests use HeadlessPlatform.
class Platform {
 public:
  virtual ~Platform() = default;
  virtual NetworkReachability internetReachability() const = 0;
  /// Total device memory in megabytes.
  virtual int systemMemoryMB() const = 0;
  /// Opens an address in the browser or store. An empty address opens nothing. Never throws:
  /// a failure is logged.
  virtual void openURL(const std::string& url) = 0;
  /// Asks the app to end after this frame.
  virtual void quit() = 0;
  virtual bool quitRequested() const = 0;
};

/// The current Runtime's platform. Never null: a headless platform stands in until one is set.
Platform& platform();
/// Installs the current Runtime's platform (not owned); nullptr goes back to the headless stand-in.
void setPlatform(Platform* p);

/// The platform of headless runs and tests: everything is set by hand and recorded.
class HeadlessPlatform : public Platform {
 public:
  NetworkReachability internetReachability() const override { return reachability; }
  int systemMemoryMB() const override { return memoryMB; }
  void openURL(const std::string& url) override;
  void quit() override { quitAsked = true; }
  bool quitRequested() const override { return quitAsked; }

  NetworkReachability reachability = NetworkReachability::ReachableViaLocalAreaNetwork;
  int memoryMB = 4096;
  bool quitAsked = false;
  std::vector<std::string> openedURLs;
};

/// Listeners for the app going to the background (true) and coming back (false), one list per
/// Runtime.
class AppState {
 public:
  using Listener = std::function<void(bool paused)>;
  static int addListener(Listener l);
  static void removeListener(int id);
  /// Called by the platform layer; tells listeners in the order they were added.
  static void notify(bool paused);
};

}  // namespace engine
