/*
 * Passes a bot's wishes for one frame on to the script input source. The axes are written on every
 * call, while keys and the button are sent only when they differ from held_, which remembers the
 * last call.
 */
#include "game/bot/BotPad.h"

#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "game/bot/BotSteer.h"

using namespace engine;

void BotPad::apply(const BotControls& c) {
  Vector2 stick;
  if (c.moveStrength > 0) {
    if (Camera* cam = Camera::main()) {
      stick = botsteer::stickFor(c.moveDir, c.moveStrength, cam->transform().forward(), cam->transform().right());
    } else {
      // With no main camera, the world's own axes stand in for the view.
      stick = botsteer::stickFor(c.moveDir, c.moveStrength, Vector3::forward(), Vector3::right());
    }
  }
  InputState::setAxis(InputSource::Script, "Horizontal", stick.x);
  InputState::setAxis(InputSource::Script, "Vertical", stick.y);
  auto hold = [](KeyCode key, bool want, bool& held) {
    if (want != held) InputState::setKey(InputSource::Script, key, want);
    held = want;
  };
  hold(KeyCode::J, c.punch, held_.punch);
  hold(KeyCode::K, c.kick, held_.kick);
  hold(KeyCode::LeftShift, c.boost, held_.boost);
  if (c.jump != held_.jump) InputState::setButton(InputSource::Script, "Jump", c.jump);
  held_.jump = c.jump;
}
