#pragma once

#include <cstdint>

namespace stickman {

/// The stickman's bones, in the order the skeleton lists them: children after their parents.
/// Every character in the game (hero, enemies, passers-by) is this stickman.
enum class Bone : uint8_t {
  Hips,
  Spine,
  Chest,
  Neck,
  Head,
  UpperArmL,
  LowerArmL,
  HandL,
  UpperArmR,
  LowerArmR,
  HandR,
  UpperLegL,
  LowerLegL,
  FootL,
  UpperLegR,
  LowerLegR,
  FootR,
};
constexpr int kBoneCount = 17;

constexpr int boneIndex(Bone b) { return static_cast<int>(b); }

}  // namespace stickman
