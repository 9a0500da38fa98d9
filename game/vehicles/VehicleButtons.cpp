/*
 * Passes each press of the shared HUD buttons on to the myScript of one hero. Every press first
 * asks inPlay for that script, which also remembers it, so a press still finds the hero once
 * driving has hidden it. With no script found, the press ends in a warning.
 */
#include "game/vehicles/VehicleButtons.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeBuilder.h"

using namespace engine;

myScript* VehicleButtons::inPlay() {
  for (const Ref<GameObject>& hero : heroes) {
    GameObject* go = hero.get();
    if (!go || !go->activeInHierarchy()) continue;
    // An active hero without a myScript is passed over and the search goes on.
    if (auto* script = go->getComponent<myScript>()) {
      last_ = script;
      return script;
    }
  }
  return last_.get();
}

namespace {
// Press is fixed at compile time; name serves only the warning.
template <void (myScript::*Press)()>
void forward(VehicleButtons& buttons, const char* name) {
  if (myScript* script = buttons.inPlay()) {
    (script->*Press)();
    return;
  }
  Debug::LogWarning(std::string("VehicleButtons: no hero with a myScript is in play, so ") + name + " does nothing");
}
}  // namespace

void VehicleButtons::Car1InButton() { forward<&myScript::Car1InButton>(*this, "Car1InButton"); }
void VehicleButtons::Car1OutButton() { forward<&myScript::Car1OutButton>(*this, "Car1OutButton"); }
void VehicleButtons::BikeIn() { forward<&myScript::BikeIn>(*this, "BikeIn"); }
void VehicleButtons::BikeOut() { forward<&myScript::BikeOut>(*this, "BikeOut"); }
void VehicleButtons::hideshowbutton() { forward<&myScript::hideshowbutton>(*this, "hideshowbutton"); }

SC_COMPONENT(VehicleButtons) {
  t.field("heroes", &VehicleButtons::heroes);

  t.method("Car1InButton", &VehicleButtons::Car1InButton);
  t.method("Car1OutButton", &VehicleButtons::Car1OutButton);
  t.method("BikeIn", &VehicleButtons::BikeIn);
  t.method("BikeOut", &VehicleButtons::BikeOut);
  t.method("hideshowbutton", &VehicleButtons::hideshowbutton);
}
