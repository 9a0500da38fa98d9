#pragma once

#include "engine/core/Component.h"

/// Getting the hero into and out of cars. The level only needs the car-ride flag and the way
/// out; the rest of the car handling comes with the vehicles.
class myScript : public engine::Behaviour {
 public:
  /// True while the hero sits in a car.
  static inline bool inCar = false;

  /// Ends any car ride and puts the hero back on foot; a hero on foot stays where it is.
  void getOutFromCar();
};
