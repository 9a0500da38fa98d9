/*
 * Builds a small playable scene inside a world the caller supplies, so that vehicle tests can
 * drive the hero's script against real colliders, bodies and sounds. The constructor creates the
 * objects through make, which also records them by name, and hands the script its references
 * before any frame has run. Tests then advance time with steps, or call the script's callbacks
 * directly, and read the outcome through the small query methods. The name map is the state these
 * share: make fills it, and lookups by name read it.
 */
#pragma once

#include <map>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/RaycastVehicle.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/StickmanRenderer.h"
#include "game/vehicles/myScript.h"
#include "sdk/vehicles/CarController.h"

namespace vehicletest {

inline constexpr float kStep = 0.02f;  // one fixed step a frame

/// The hero with myScript and everything it switches, a parked car with its exit point under a
/// "ParentObj" holder, and the bike with its zone, respawn point and rider, on flat ground.
/// Each switched object starts the way the level scene has it.
struct HeroRig {
  explicit HeroRig(engine::World& w) : world(w) {
    // The box is 1 high and centred at y -0.5, so its top face is at y 0.
    auto& ground = make("Ground", {0, -0.5f, 0});
    ground.addComponent<engine::BoxCollider>().setSize({1000, 1, 1000});

    hero = &make("Hero", {0, 1, -10});
    hero->setTag("Player");
    auto& body = hero->addComponent<engine::RigidBody>();
    // Without this, contacts could tip the capsule over.
    body.setFreezeRotation(true);
    hero->addComponent<engine::CapsuleCollider>();
    script = &hero->addComponent<myScript>();
    script->Player = hero;
    // The on-foot state: the player's canvas and camera start active, while the car and bike ones
    // start inactive.
    script->carcanvas = &make("CarCanvas", {}, false);
    script->playercanvas = &make("PlayerCanvas");
    script->playercamera = &make("PlayerCamera");
    script->carcamera = {&make("CarCamera", {}, false)};
    script->carIn1 = &make("CarIn", {}, false);
    script->carout1 = &make("CarOut", {}, false);
    script->bikecanvas = &make("BikeCanvas", {}, false);
    script->bikeCame = &make("BikeCamera", {}, false);
    script->BikeInButton = &make("BikeInButton", {}, false);
    script->BikeOutButton = &make("BikeOutButton", {}, false);
    script->Hand = &make("Hand", {}, false);
    script->CarSit = &sound(make("CarSit"), "inCar");
    script->Coin = &sound(make("CoinSound"), "coin");
    holder = &make("CarHolder");
    holder->setTag("ParentObj");
    script->parentOfCars = holder;

    car = &make("Car", {0, 0.7f, 0});
    car->setTag("CarCollider");
    exitPoint = &make("ExitPoint");
    // Parent first, then the local offset, so the point follows the car. With the car unrotated at
    // y 0.7 it lies at (-2.5, 0.7, 0.5), 1.6 outside the box's left face at x -0.9.
    exitPoint->transform().setParent(&car->transform());
    exitPoint->transform().setLocalPosition({-2.5f, 0, 0.5f});
    auto& carBody = car->addComponent<engine::RigidBody>();
    carBody.setMass(1150);
    carBody.setIsKinematic(true);
    auto& box = car->addComponent<engine::BoxCollider>();
    box.setSize({1.8f, 0.8f, 4.2f});
    // Locally the box spans y -0.05 to 0.75, so in the world 0.65 to 1.45, which leaves room
    // beneath it for the vehicle's rays.
    box.setCenter({0, 0.35f, 0});
    car->addComponent<engine::RaycastVehicle>();
    controller = &car->addComponent<CarController>();
    controller->usePlayerInput = false;
    controller->setEnabled(false);

    bike = &make("Bike", {20, 0.6f, 0});
    bike->addComponent<engine::RigidBody>().setIsKinematic(true);
    bike->addComponent<engine::BoxCollider>().setSize({0.5f, 1.2f, 2});
    // The zone is a separate object, not a child, so moving the bike leaves it behind.
    bikeZone = &make("BikeZone", {20, 0.6f, 0});
    bikeZone->setTag("Bike");
    bikeRespawn = &make("BikeRespawnPoint", {18, 0, -2});
    bikeRespawn->setTag("BikeRespawn");
    auto& rider = make("humantorch_2099");
    rider.transform().setParent(&bike->transform(), false);
    // The rider's object stays active and only its renderer is off, which is why riderShown reads
    // the renderer and not the active flag.
    rider.addComponent<engine::StickmanRenderer>().setEnabled(false);
  }

  // A repeated name replaces the earlier map entry, so named returns the newest object. Destroying
  // an object does not remove its entry; look up only names whose object still lives.
  engine::GameObject& make(const std::string& name, engine::Vector3 at = {}, bool active = true) {
    auto& go = world.createObject(name);
    go.transform().setPosition(at);
    go.setActive(active);
    byName[name] = &go;
    return go;
  }
  static engine::AudioSource& sound(engine::GameObject& go, const char* clip) {
    auto& s = go.addComponent<engine::AudioSource>();
    s.clip = engine::AudioClip::named(clip);
    // Nothing may sound by itself, so a playing source proves that the code under test started it.
    s.playOnAwake = false;
    return s;
  }
  void steps(int n) {
    for (int i = 0; i < n; ++i) world.runFrame(kStep);
  }
  /// One of the rig's objects by name (active or not).
  engine::GameObject& named(const std::string& name) const { return *byName.at(name); }
  // Reads the object's own flag, whatever its parents' state. An unknown name throws
  // std::out_of_range from the map.
  bool shown(const std::string& name) const { return named(name).activeSelf(); }
  bool riderShown() const { return bike->getComponentInChildren<engine::StickmanRenderer>(true)->enabled(); }
  bool carKinematic() const { return car->getComponent<engine::RigidBody>()->isKinematic(); }
  engine::Vector3 heroAt() const { return hero->transform().position(); }

  // Borrowed, not owned: the world must outlive the rig.
  engine::World& world;
  std::map<std::string, engine::GameObject*> byName;
  engine::GameObject* hero = nullptr;
  myScript* script = nullptr;
  engine::GameObject* holder = nullptr;
  engine::GameObject* car = nullptr;
  engine::GameObject* exitPoint = nullptr;
  CarController* controller = nullptr;
  engine::GameObject* bike = nullptr;
  engine::GameObject* bikeZone = nullptr;
  engine::GameObject* bikeRespawn = nullptr;
};

}  // namespace vehicletest
