#include "engine/anim/Skeleton.h"

#include <array>

namespace engine {
namespace {

// Proportions of a 1.77 m stickman with the hips at 0.95 m.
constexpr std::array<BoneDef, kBoneCount> kBones = {{
    {"hips", -1, {0, 0.95f, 0}, {0, 0.12f, 0}},
    {"spine", 0, {0, 0.12f, 0}, {0, 0.2f, 0}},
    {"chest", 1, {0, 0.2f, 0}, {0, 0.2f, 0}},
    {"neck", 2, {0, 0.2f, 0}, {0, 0.08f, 0}},
    {"head", 3, {0, 0.08f, 0}, {0, 0.22f, 0}},
    {"upperArmL", 2, {-0.17f, 0.18f, 0}, {0, -0.28f, 0}},
    {"lowerArmL", 5, {0, -0.28f, 0}, {0, -0.26f, 0}},
    {"handL", 6, {0, -0.26f, 0}, {0, -0.08f, 0}},
    {"upperArmR", 2, {0.17f, 0.18f, 0}, {0, -0.28f, 0}},
    {"lowerArmR", 8, {0, -0.28f, 0}, {0, -0.26f, 0}},
    {"handR", 9, {0, -0.26f, 0}, {0, -0.08f, 0}},
    {"upperLegL", 0, {-0.1f, 0, 0}, {0, -0.44f, 0}},
    {"lowerLegL", 11, {0, -0.44f, 0}, {0, -0.44f, 0}},
    {"footL", 12, {0, -0.44f, 0}, {0, -0.04f, 0.14f}},
    {"upperLegR", 0, {0.1f, 0, 0}, {0, -0.44f, 0}},
    {"lowerLegR", 14, {0, -0.44f, 0}, {0, -0.44f, 0}},
    {"footR", 15, {0, -0.44f, 0}, {0, -0.04f, 0.14f}},
}};

}  // namespace

const BoneDef& Skeleton::bone(int index) { return kBones[static_cast<size_t>(index)]; }

int Skeleton::find(std::string_view name) {
  for (int i = 0; i < kBoneCount; ++i)
    if (kBones[static_cast<size_t>(i)].name == name) return i;
  return -1;
}

int Skeleton::mirror(int index) {
  if (index >= boneIndex(Bone::UpperArmL) && index <= boneIndex(Bone::HandL)) return index + 3;
  if (index >= boneIndex(Bone::UpperArmR) && index <= boneIndex(Bone::HandR)) return index - 3;
  if (index >= boneIndex(Bone::UpperLegL) && index <= boneIndex(Bone::FootL)) return index + 3;
  if (index >= boneIndex(Bone::UpperLegR) && index <= boneIndex(Bone::FootR)) return index - 3;
  return index;
}

}  // namespace engine
