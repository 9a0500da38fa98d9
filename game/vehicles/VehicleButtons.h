#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/vehicles/myScript.h"

/// The car and bike buttons of the level's HUD, shared by every hero: each press goes to the
/// myScript of the hero in play, whichever one the level switched on.
class VehicleButtons : public engine::Behaviour {
 public:
  /// Every hero that may play, each carrying its own myScript.
  std::vector<engine::Ref<engine::GameObject>> heroes;

  void Car1InButton();
  void Car1OutButton();
  void BikeIn();
  void BikeOut();
  void hideshowbutton();

  /// The myScript of the hero on foot now, else of the one that last pressed (it sits in a car
  /// or on the bike, hidden); nullptr before any hero was switched on.
  myScript* inPlay();

 private:
  engine::Ref<myScript> last_;
};
