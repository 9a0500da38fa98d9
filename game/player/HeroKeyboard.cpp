/*
 * Polls the keys each frame and passes presses and releases on to the character found on the same
 * object. Start must have found that character, since Update returns early without one and then
 * even the flight key does nothing.
 */
#include "game/player/HeroKeyboard.h"

#include "engine/core/TypeBuilder.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "game/player/RaycastHitting.h"
#include "game/player/ThirdPersonCharacter.h"

using namespace engine;

void HeroKeyboard::Start() {
  character_ = gameObject().getComponent<ThirdPersonCharacter>();
  // A linked aiming object wins; the children are searched only when the scene gave none.
  if (!flight.get()) flight = gameObject().getComponentInChildren<RaycastHitting>(true);
}

void HeroKeyboard::Update() {
  auto* hero = character_.get();
  if (!hero) return;
  if (Input::getKeyDown(KeyCode::J)) hero->PunchButtonDown();
  if (Input::getKeyUp(KeyCode::J)) hero->PunchButtonUp();
  if (Input::getKeyDown(KeyCode::K)) hero->kickButtonDown();
  // The character keeps kicking for half a second after this release, whereas a punch ends at
  // once.
  if (Input::getKeyUp(KeyCode::K)) hero->kickBUttonUP();
  if (Input::getKeyDown(KeyCode::LeftShift)) hero->runfast();
  if (Input::getKeyUp(KeyCode::LeftShift)) hero->normalspeed();
  if (Input::getKeyDown(KeyCode::R)) {
    // Through the rope button when there is one, so a resting button refuses the key too.
    if (auto* button = hero->FlyBhuuto.get()) {
      button->click();
    } else {
      hero->Rope();
    }
  }
  if (Input::getKeyDown(KeyCode::T)) hero->TornadoON();
  if (Input::getKeyDown(KeyCode::G)) Fly();
}

void HeroKeyboard::Fly() {
  if (auto* aim = flight.get()) aim->Shoot();
}

SC_COMPONENT(HeroKeyboard) {
  t.field("flight", &HeroKeyboard::flight);
  t.method("Fly", &HeroKeyboard::Fly);
}
