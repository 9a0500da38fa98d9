#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class AudioSource;
class Collider;
}  // namespace engine

/// The hero's side of cars, the bike, coins and traffic: the get-in and get-out buttons and
/// what they switch, the zone reactions, coins picked up on foot and traffic that waits while
/// the hero stands in its way.
class myScript : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> carcanvas;
  engine::Ref<engine::GameObject> playercanvas;
  engine::Ref<engine::GameObject> playercamera;
  engine::Ref<engine::GameObject> Player;
  /// Only the first entry is switched.
  std::vector<engine::Ref<engine::GameObject>> carcamera;
  engine::Ref<engine::GameObject> carIn1;
  engine::Ref<engine::GameObject> carout1;
  engine::Ref<engine::GameObject> bikecanvas;
  engine::Ref<engine::GameObject> bikeCame;
  engine::Ref<engine::GameObject> BikeInButton;
  engine::Ref<engine::GameObject> BikeOutButton;
  engine::Ref<engine::AudioSource> CarSit;
  engine::Ref<engine::GameObject> Hand;
  // Whether the hero sits in a car is the session's inCar (Session.h).
  /// The holder: a car whose zone the hero enters goes under it; its first child is the held car.
  engine::Ref<engine::GameObject> parentOfCars;
  engine::Ref<engine::AudioSource> Coin;

  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;
  /// The hero came into contact with other (zones, coins, traffic).
  void onEnter(engine::GameObject& other);
  /// The hero's contact with other ended.
  void onExit(engine::GameObject& other);

  /// Gets into the held car. With no car held it logs why and changes nothing.
  void Car1InButton();
  /// Gets out of the car: on foot at the held car's exit point, the car left frozen.
  void Car1OutButton();
  /// The same as Car1OutButton; a bike ride is left alone.
  void getOutFromCar();
  void BikeIn();
  void BikeOut();
  void hideshowbutton();

  /// Whether the hero has entered a car's zone since last getting out of a car.
  bool enteredCarZone() const { return triggerEntercall; }
  /// The held car (first child of parentOfCars), or nullptr.
  engine::GameObject* heldCar() const;

 private:
  void showDriving(bool driving);
  void leaveHeldCar();
  void showRider(bool shown);
  void collectCoin(engine::GameObject& coin);

  bool triggerEntercall = false;
};
