#include "engine/platform/Activity.h"

#include "engine/core/Runtime.h"
#include "engine/platform/DesktopActivity.h"

namespace engine {

namespace {
// The launch's activity: the one a platform installed, else the desktop's share sheet.
struct Activities {
  Activity* installed = nullptr;
  DesktopActivity desktop;
};
Activities& activities() { return Runtime::current().service<Activities>(); }
}  // namespace

Activity& currentActivity() {
  Activities& a = activities();
  return a.installed ? *a.installed : a.desktop;
}

void setCurrentActivity(Activity* activity) { activities().installed = activity; }

}  // namespace engine
