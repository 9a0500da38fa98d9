#pragma once

#include <string>

// The secondary ad network's error kinds, completion states and listener interfaces.
namespace sdk {

enum class InitializationError { Unknown, InternalError, InvalidArgument, AdBlockerDetected };
enum class LoadError { Unknown, InitializeFailed, InternalError, InvalidArgument, NoFill, Timeout };
enum class ShowError { NotInitialized, NotReady, VideoPlayerError, InvalidArgument, NoConnection, AlreadyShowing,
                       InternalError, Unknown };
enum class ShowCompletionState { Completed, Skipped, Unknown };

/// The error's name as the network spells it ("NOT_READY"); the game logs it.
const char* errorName(InitializationError e);
const char* errorName(LoadError e);
const char* errorName(ShowError e);
const char* stateName(ShowCompletionState s);

/// Base of the three listener interfaces: a listener that goes away is forgotten by the network,
/// so events still pending for it are dropped instead of reaching a destroyed object.
class SecondaryListener {
 public:
  virtual ~SecondaryListener();

 protected:
  SecondaryListener() = default;
  SecondaryListener(const SecondaryListener&) = default;
  SecondaryListener& operator=(const SecondaryListener&) = default;
};

class InitializationListener : public virtual SecondaryListener {
 public:
  virtual void OnInitializationComplete() = 0;
  virtual void OnInitializationFailed(InitializationError error, const std::string& message) = 0;
};

class LoadListener : public virtual SecondaryListener {
 public:
  virtual void OnUnityAdsAdLoaded(const std::string& placementId) = 0;
  virtual void OnUnityAdsFailedToLoad(const std::string& placementId, LoadError error, const std::string& message) = 0;
};

class ShowListener : public virtual SecondaryListener {
 public:
  virtual void OnUnityAdsShowFailure(const std::string& placementId, ShowError error, const std::string& message) = 0;
  virtual void OnUnityAdsShowStart(const std::string& placementId) = 0;
  virtual void OnUnityAdsShowClick(const std::string& placementId) = 0;
  virtual void OnUnityAdsShowComplete(const std::string& placementId, ShowCompletionState state) = 0;
};

}  // namespace sdk
