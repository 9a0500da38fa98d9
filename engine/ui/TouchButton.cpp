#include "engine/ui/TouchButton.h"

#include <algorithm>

#include "engine/core/Runtime.h"
#include "engine/core/TypeBuilder.h"

namespace engine {

namespace {
// The launch's enabled touch buttons, kept by the controls themselves as they come and go.
struct EnabledTouchButton {
  std::vector<TouchButton*> list;
};
std::vector<TouchButton*>& buttons() { return Runtime::current().service<EnabledTouchButton>().list; }
}  // namespace

const std::vector<TouchButton*>& TouchButton::all() { return buttons(); }
void TouchButton::OnEnable() {
  if (std::find(buttons().begin(), buttons().end(), this) == buttons().end()) buttons().push_back(this);
}
void TouchButton::OnDisable() {
  std::erase(buttons(), this);
  // Without this, a button hidden under a finger would come back still held.
  held_ = false;
}

}  // namespace engine

using namespace engine;

SC_COMPONENT(TouchButton) {
  t.field("buttonName", &TouchButton::buttonName);
  t.field("keyName", &TouchButton::keyName);
}
