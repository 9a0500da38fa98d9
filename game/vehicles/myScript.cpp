/*
 * Moves one hero between walking, driving a car and riding the bike by switching cameras,
 * canvases, buttons and rigid bodies, and reacts to coins and traffic it touches. Touching a
 * "CarCollider" object puts it under parentOfCars, and the car buttons then work on that holder's
 * first child. Getting out lets go of the car only if triggerEntercall was set by such a contact.
 * The bike path keeps no state of its own and looks its objects up by name or tag on each press.
 */
#include "game/vehicles/myScript.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Debug.h"
#include "engine/core/Objects.h"
#include "engine/core/TypeBuilder.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Renderer.h"
#include "engine/store/SettingsStore.h"
#include "game/session/Session.h"
#include "game/session/SettingsKeys.h"
#include "sdk/vehicles/CarController.h"
#include "sdk/vehicles/WaypointFollower.h"

using namespace engine;

namespace {
constexpr int kCoinValue = 10;

void setActive(const Ref<GameObject>& object, bool active) {
  if (auto* go = object.get()) go->setActive(active);
}

GameObject* firstChild(GameObject* object) {
  // Null goes in and comes out, which lets leaveHeldCar nest two calls without a check at each
  // level.
  if (!object || object->transform().childCount() == 0) return nullptr;
  return &object->transform().getChild(0)->gameObject();
}

void setKinematic(GameObject* object, bool kinematic) {
  if (!object) return;
  // A kinematic body is not moved by forces, so true freezes a vehicle where it stands and false
  // hands it back to physics.
  if (auto* body = object->getComponent<RigidBody>()) body->setIsKinematic(kinematic);
}

WaypointFollower* followerOf(GameObject& traffic) { return traffic.getComponentInParent<WaypointFollower>(); }
}  // namespace

GameObject* myScript::heldCar() const { return firstChild(parentOfCars.get()); }

void myScript::OnTriggerEnter(Collider& other) { onEnter(other.gameObject()); }
void myScript::OnTriggerExit(Collider& other) { onExit(other.gameObject()); }

// Each tag is tested on its own, in this order.
void myScript::onEnter(GameObject& other) {
  if (other.compareTag("Bike")) {
    setActive(BikeInButton, true);
    setActive(Hand, true);
  }
  if (other.compareTag("CarCollider")) {
    setActive(carIn1, true);
    setActive(Hand, true);
    if (auto* holder = parentOfCars.get()) other.transform().setParent(&holder->transform());
    // Set even when there is no holder, and not cleared by walking out of the zone; Car1OutButton
    // resets it.
    triggerEntercall = true;
  }
  if (other.compareTag("Coin")) collectCoin(other);
  if (other.compareTag("Traffic"))
    if (auto* follower = followerOf(other)) follower->pause(0);
}

void myScript::onExit(GameObject& other) {
  if (other.compareTag("Bike")) {
    setActive(BikeInButton, false);
    setActive(Hand, false);
  }
  if (other.compareTag("CarCollider")) {
    setActive(carIn1, false);
    setActive(playercanvas, true);
    setActive(Hand, false);
    if (auto* car = heldCar()) car->transform().setParent(nullptr);
  }
  if (other.compareTag("Coin"))
    if (auto* sound = Coin.get()) sound->stop();
  if (other.compareTag("Traffic"))
    if (auto* follower = followerOf(other)) follower->resume();
}

// The store is read and written inside this one callback, so two coins in a frame add 20.
void myScript::collectCoin(GameObject& coin) {
  settings().setInt(keys::Score, settings().getInt(keys::Score) + kCoinValue);
  if (auto* sound = Coin.get()) sound->play();
  // onEnter still tests the coin's tag after this returns, so it relies on destroy leaving the
  // object usable until then.
  destroy(&coin);
}

void myScript::Car1InButton() {
  Debug::Log("function call");
  Debug::Log("Get In Car");
  GameObject* car = heldCar();
  if (!car) {
    // The button is shown only beside a car, so this is a scene or timing fault; switching to
    // the car's controls with no car would leave the hero hidden with nothing to drive.
    Debug::LogWarning("myScript: no car is held under parentOfCars, so Car1InButton leaves the hero on foot");
    return;
  }
  showDriving(true);
  setKinematic(car, false);
  if (auto* controller = car->getComponent<CarController>()) controller->setEnabled(true);
  setActive(carIn1, false);
  setActive(carout1, true);
  if (auto* sound = CarSit.get()) sound->play();
  setActive(Hand, false);
  // Of these three flags, Car1OutButton undoes only inCar.
  session().inCar = true;
  session().carButton = true;
  session().damagePlayer = false;
}

void myScript::Car1OutButton() {
  // Runs without condition, so the hero and the walking view come back even when no car is let go.
  // A second press finds triggerEntercall false and moves nothing.
  showDriving(false);
  if (triggerEntercall) {
    leaveHeldCar();
    triggerEntercall = false;
  }
  setActive(carout1, false);
  if (auto* sound = CarSit.get()) sound->stop();
  session().inCar = false;
}

void myScript::getOutFromCar() { Car1OutButton(); }

void myScript::showDriving(bool driving) {
  setActive(carcanvas, driving);
  if (!carcamera.empty()) setActive(carcamera.front(), driving);
  setActive(playercamera, !driving);
  setActive(playercanvas, !driving);
  setActive(Player, !driving);
}

void myScript::leaveHeldCar() {
  // The exit point is two levels below the tagged object, and a missing level gives null, which
  // leaves the hero unmoved. It is read before the car is detached: if the tagged object is the
  // holder itself, the point hangs under the held car and detaching first would lose it.
  GameObject* exitPoint = firstChild(firstChild(GameObject::findWithTag("ParentObj")));
  if (auto* hero = Player.get(); hero && exitPoint) hero->transform().setPosition(exitPoint->transform().position());
  GameObject* car = heldCar();
  if (!car) {
    // The hero walked out of the car's zone without driving: the car is already let go.
    Debug::LogWarning("myScript: no car is held under parentOfCars, so getting out leaves the hero where it is");
    return;
  }
  // Reverses what Car1InButton did to the car, then detaches it so that another car can become the
  // holder's first child.
  setKinematic(car, true);
  if (auto* controller = car->getComponent<CarController>()) controller->setEnabled(false);
  car->transform().setParent(nullptr);
}

void myScript::BikeIn() {
  setActive(playercanvas, false);
  setActive(playercamera, false);
  setActive(bikecanvas, true);
  setActive(bikeCame, true);
  setActive(Player, false);
  setActive(BikeInButton, false);
  setActive(BikeOutButton, true);
  setKinematic(GameObject::find("Bike"), false);
  showRider(true);
  setActive(Hand, true);
}

void myScript::BikeOut() {
  setActive(playercanvas, true);
  setActive(playercamera, true);
  setActive(bikecanvas, false);
  setActive(bikeCame, false);
  setActive(Player, true);
  // The hero is moved only when both the respawn object and Player exist; otherwise it reappears
  // without being moved.
  if (auto* respawn = GameObject::findWithTag("BikeRespawn"); respawn && Player.get())
    Player->transform().setPosition(respawn->transform().position());
  setKinematic(GameObject::find("Bike"), true);
  setActive(BikeOutButton, false);
  showRider(false);
}

// The rider's figure is drawn by a renderer on it or below it.
void myScript::showRider(bool shown) {
  GameObject* rider = GameObject::find("humantorch_2099");
  if (!rider) return;
  // Switches the renderer rather than the object, so the figure stays active while it is not
  // drawn.
  if (auto* figure = rider->getComponentInChildren<Renderer>(true)) figure->setEnabled(shown);
}

// Hides the get-out button and does not toggle it; Car1InButton shows it again.
void myScript::hideshowbutton() { setActive(carout1, false); }

// The strings are separate from the C++ identifiers: renaming a member does not change its
// registered name, and whatever binds by name depends on the string.
SC_COMPONENT(myScript) {
  t.field("carcanvas", &myScript::carcanvas);
  t.field("playercanvas", &myScript::playercanvas);
  t.field("playercamera", &myScript::playercamera);
  t.field("Player", &myScript::Player);
  t.field("carcamera", &myScript::carcamera);
  t.field("carIn1", &myScript::carIn1);
  t.field("carout1", &myScript::carout1);
  t.field("bikecanvas", &myScript::bikecanvas);
  t.field("bikeCame", &myScript::bikeCame);
  t.field("BikeInButton", &myScript::BikeInButton);
  t.field("BikeOutButton", &myScript::BikeOutButton);
  t.field("CarSit", &myScript::CarSit);
  t.field("Hand", &myScript::Hand);
  t.field("parentOfCars", &myScript::parentOfCars);
  t.field("Coin", &myScript::Coin);

  t.method("Car1InButton", &myScript::Car1InButton);
  t.method("Car1OutButton", &myScript::Car1OutButton);
  t.method("getOutFromCar", &myScript::getOutFromCar);
  t.method("BikeIn", &myScript::BikeIn);
  t.method("BikeOut", &myScript::BikeOut);
  t.method("hideshowbutton", &myScript::hideshowbutton);
}
