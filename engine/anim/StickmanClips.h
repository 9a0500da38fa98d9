#pragma once

#include <vector>

#include "engine/anim/Clip.h"

namespace engine {

/// The stickman's procedural clips: idle, walk, run, crouch_idle, crouch, the four airborne poses
/// jump_rise_left/right and jump_fall_left/right, punch, kick, fly, glide, tornado_cast, hit, die,
/// laugh and attack. Walk, run and crouch carry root motion; their legs pass each other at
/// normalised times 0.3 and 0.8, right leg forward in between 0.8 and 0.3 (wrapping).
std::vector<Clip> stickmanClips();

}  // namespace engine
