#pragma once

#include <stdexcept>

namespace engine {

class Intent;

/// A platform call that failed: no app handles an intent, a service is missing. Thrown by the
/// intent layer only; callers catch it and log.
class PlatformError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// The app's screen as the operating system knows it; intents are started from it.
class Activity {
 public:
  virtual ~Activity() = default;
  /// Starts intent. Throws PlatformError when nothing on this platform handles it.
  virtual void startActivity(const Intent& intent) = 0;
};

/// The activity the game runs in: the one installed, or the desktop's share sheet.
Activity& currentActivity();
/// Installs the activity (not owned); nullptr goes back to the desktop's.
void setCurrentActivity(Activity* activity);

}  // namespace engine
