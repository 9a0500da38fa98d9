/*
 * Keeps a pointer to the installed activity and falls back on a desktop one, built at first use.
 */
#include "engine/platform/Activity.h"

#include "engine/platform/DesktopActivity.h"

namespace engine {

namespace {
Activity* g_activity = nullptr;
}  // namespace

Activity& currentActivity() {
  static DesktopActivity desktop;
  return g_activity ? *g_activity : desktop;
}

// The activity must be uninstalled before it is destroyed, since only its pointer is kept.
void setCurrentActivity(Activity* activity) { g_activity = activity; }

}  // namespace engine
