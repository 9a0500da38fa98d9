#pragma once

#include "engine/core/Math.h"

/// What a bot holds on the controls in one frame: the stick as a ground direction and a strength,
/// and the punch, kick, boost and jump buttons.
struct BotControls {
  engine::Vector3 moveDir;
  float moveStrength = 0;  // 0: the stick let go
  bool punch = false, kick = false, boost = false, jump = false;
};

/// The player's controls as a bot works them: the stick (camera-relative, as a thumb pushes it),
/// the J, K and Left Shift keys and the "Jump" button, on the script input source. A key changes
/// only when what is held changes, so a held key stays one press.
class BotPad {
 public:
  void apply(const BotControls& controls);

 private:
  BotControls held_;
};
