#include "game/anim/StickmanSkeleton.h"

#include <array>

#include "engine/anim/Skeleton.h"

namespace {

using engine::BoneBridge;
using engine::BoneDef;
using engine::BoneShape;

constexpr BoneShape kRod = BoneShape::Rod, kLimb = BoneShape::Limb;
constexpr BoneBridge kNone = BoneBridge::None;

// Proportions of a 1.77 m stickman with the hips at 0.95 m. The collar joins the arms to the
// chest's top and the pelvis the legs to the hips' start: the bones leave those gaps.
constexpr std::array<BoneDef, stickman::kBoneCount> kBones = {{
    {"hips", -1, {0, 0.95f, 0}, {0, 0.12f, 0}, -1, kRod, kNone},
    {"spine", 0, {0, 0.12f, 0}, {0, 0.2f, 0}, -1, kRod, kNone},
    {"chest", 1, {0, 0.2f, 0}, {0, 0.2f, 0}, -1, kRod, kNone},
    {"neck", 2, {0, 0.2f, 0}, {0, 0.08f, 0}, -1, kRod, kNone},
    {"head", 3, {0, 0.08f, 0}, {0, 0.22f, 0}, -1, BoneShape::Head, kNone},
    {"upperArmL", 2, {-0.17f, 0.18f, 0}, {0, -0.28f, 0}, 8, kLimb, BoneBridge::FromParentEnd},
    {"lowerArmL", 5, {0, -0.28f, 0}, {0, -0.26f, 0}, 9, kLimb, kNone},
    {"handL", 6, {0, -0.26f, 0}, {0, -0.08f, 0}, 10, kRod, kNone},
    {"upperArmR", 2, {0.17f, 0.18f, 0}, {0, -0.28f, 0}, 5, kLimb, BoneBridge::FromParentEnd},
    {"lowerArmR", 8, {0, -0.28f, 0}, {0, -0.26f, 0}, 6, kLimb, kNone},
    {"handR", 9, {0, -0.26f, 0}, {0, -0.08f, 0}, 7, kRod, kNone},
    {"upperLegL", 0, {-0.1f, 0, 0}, {0, -0.44f, 0}, 14, kLimb, BoneBridge::FromParentStart},
    {"lowerLegL", 11, {0, -0.44f, 0}, {0, -0.44f, 0}, 15, kLimb, kNone},
    {"footL", 12, {0, -0.44f, 0}, {0, -0.04f, 0.14f}, 16, kRod, kNone},
    {"upperLegR", 0, {0.1f, 0, 0}, {0, -0.44f, 0}, 11, kLimb, BoneBridge::FromParentStart},
    {"lowerLegR", 14, {0, -0.44f, 0}, {0, -0.44f, 0}, 12, kLimb, kNone},
    {"footR", 15, {0, -0.44f, 0}, {0, -0.04f, 0.14f}, 13, kRod, kNone},
}};

const engine::SkeletonDefinition kStickman{kBones};

}  // namespace
