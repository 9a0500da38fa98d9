#include <algorithm>
#include <cmath>

#include "engine/anim/Clip.h"
#include "game/anim/StickmanSkeleton.h"

// The stickman's move set, computed from each clip's phase: idle, walk, run, crouch_idle, crouch,
// the four airborne poses jump_rise_left/right and jump_fall_left/right, punch, kick, fly, glide,
// tornado_cast, hit, die, laugh and attack. Animator controllers name them. Walk, run and crouch
// carry root motion; their legs pass each other at normalised times 0.3 and 0.8, right leg
// forward in between 0.8 and 0.3 (wrapping).
namespace {

using engine::Clip;
using engine::kPi;
using engine::LocalPose;
using engine::Vector3;
using stickman::Bone;

constexpr float kTau = 2 * kPi;
// The run cycle's offset: legs cross when (phase + offset) is 0 or 0.5, which is what the
// hero's jump-leg test assumes.
constexpr float kLegCycleOffset = 0.2f;

// Eases from 0 to 1 with no jump in speed at either end. The clamp lets callers pass a phase
// outside their window: before its start gives 0, after its end 1.
float smooth(float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  return t * t * (3 - 2 * t);
}

// Sides: negative x swings a hanging limb forward; z raises an arm sideways (-z left, +z right).
void arms(LocalPose& p, float x, float outward, float elbow) {
  p.set(Bone::UpperArmL, x, 0, -outward);
  p.set(Bone::UpperArmR, x, 0, outward);
  p.set(Bone::LowerArmL, -elbow);
  p.set(Bone::LowerArmR, -elbow);
}

// Holds one arm bent in front of the body; side is -1 for the left arm and 1 for the right, so the
// elbow points outward on both.
void guard(LocalPose& p, Bone upper, Bone lower, float side) {
  p.set(upper, -45, 0, 10 * side);
  p.set(lower, -120);
}

// Angles in degrees, except bob, the depth in metres by which the hips sink. kneeBase is the
// constant knee bend, kneeSwing the extra bend while that leg moves forward.
struct Gait {
  float legSwing, kneeBase, kneeSwing, armSwing, elbow, lean, bob;
};

// Walk at phase 0.05 gives lp a quarter turn, so s is 1 and c is 0: the right thigh is 25 degrees
// forward, the left 25 back, and both knees are at their base 5.
void gait(LocalPose& p, float phase, const Gait& g) {
  float lp = kTau * (phase + kLegCycleOffset);
  float s = std::sin(lp), c = std::cos(lp);
  p.set(Bone::UpperLegR, -g.legSwing * s);
  p.set(Bone::UpperLegL, g.legSwing * s);
  // The cosine is positive while the right leg travels forward, so only the leg being brought
  // through bends its knee. At phase 0.8 the walk's right knee reaches 5 + 35 = 40 as the legs
  // pass.
  p.set(Bone::LowerLegR, g.kneeBase + g.kneeSwing * std::max(0.0f, c));
  p.set(Bone::LowerLegL, g.kneeBase + g.kneeSwing * std::max(0.0f, -c));
  p.set(Bone::FootR, -0.3f * g.legSwing * s);
  p.set(Bone::FootL, 0.3f * g.legSwing * s);
  // Each arm swings against the leg on its own side.
  p.set(Bone::UpperArmR, g.armSwing * s, 0, 6);
  p.set(Bone::UpperArmL, -g.armSwing * s, 0, -6);
  p.set(Bone::LowerArmR, -g.elbow);
  p.set(Bone::LowerArmL, -g.elbow);
  p.set(Bone::Hips, 0, -5 * s);
  p.set(Bone::Spine, g.lean);
  p.set(Bone::Chest, 0, 8 * s);
  // Doubling the angle gives two dips a cycle: none as the legs pass, the full bob when they are
  // furthest apart.
  p.hipsOffset.y = -g.bob * 0.5f * (1 - std::cos(2 * lp));
}

void idle(float ph, LocalPose& p) {
  float b = std::sin(kTau * ph);
  p.set(Bone::Spine, 2 + 1.5f * b);
  p.set(Bone::Chest, b);
  p.set(Bone::Head, -2 * b);
  arms(p, 3, 7 + 1.5f * b, 8);
  p.hipsOffset.y = 0.005f * b;
}

void walk(float ph, LocalPose& p) { gait(p, ph, {25, 5, 35, 18, 15, 4, 0.03f}); }
void run(float ph, LocalPose& p) { gait(p, ph, {45, 20, 70, 40, 80, 12, 0.06f}); }

// Thigh, shin and foot angles add up to -55 + 95 - 35 = 5 degrees, which keeps the feet nearly
// flat; change one and the others must follow.
void crouchBase(LocalPose& p) {
  p.hipsOffset.y = -0.32f;
  p.set(Bone::UpperLegL, -55);
  p.set(Bone::UpperLegR, -55);
  p.set(Bone::LowerLegL, 95);
  p.set(Bone::LowerLegR, 95);
  p.set(Bone::FootL, -35);
  p.set(Bone::FootR, -35);
  p.set(Bone::Spine, 25);
  p.set(Bone::Head, -15);
  arms(p, -20, 10, 40);
}

void crouchIdle(float ph, LocalPose& p) {
  crouchBase(p);
  // Added to the crouch's drop; assigning it would lift the hips back to standing height.
  p.hipsOffset.y += 0.005f * std::sin(kTau * ph);
}

void crouch(float ph, LocalPose& p) {
  crouchBase(p);
  // Uses the same offset as gait, so the legs cross at the same phases as in walk and run.
  float s = std::sin(kTau * (ph + kLegCycleOffset));
  p.at(Bone::UpperLegR).x -= 20 * s;
  p.at(Bone::UpperLegL).x += 20 * s;
  p.at(Bone::UpperArmR).x += 15 * s;
  p.at(Bone::UpperArmL).x -= 15 * s;
}

// Airborne poses lead with the right leg; the left ones are their mirror images.
// Airborne poses lead with the right leg; the left ones are their mirror images. The arms
// pump a little as the hero rises and balance, bent, as he falls: never spread stiff.
void jumpRiseRight(float ph, LocalPose& p) {
  const float s = std::sin(kTau * ph);
  p.set(Bone::UpperLegR, -55 - 5 * s);
  p.set(Bone::LowerLegR, 70 + 5 * s);
  p.set(Bone::UpperLegL, 15);
  p.set(Bone::LowerLegL, 50);
  p.set(Bone::UpperArmR, 25 + 6 * s, 0, 20);
  p.set(Bone::UpperArmL, -45 - 6 * s, 0, -20);
  p.set(Bone::LowerArmR, -35);
  p.set(Bone::LowerArmL, -70);
  p.set(Bone::Spine, 8);
  p.set(Bone::Head, -5);
}

void jumpFallRight(float ph, LocalPose& p) {
  const float s = std::sin(kTau * ph);
  p.set(Bone::UpperLegR, -30);
  p.set(Bone::LowerLegR, 25);
  p.set(Bone::UpperLegL, 5);
  p.set(Bone::LowerLegL, 20);
  arms(p, -25 + 6 * s, 38 + 4 * s, 45);
  p.set(Bone::Spine, 4);
  p.set(Bone::Head, 5);
}

// Mirrors the finished right-hand pose, so an edit there carries over to both sides.
void jumpRiseLeft(float ph, LocalPose& p) {
  LocalPose r;
  jumpRiseRight(ph, r);
  p = r.mirrored();
}

void jumpFallLeft(float ph, LocalPose& p) {
  LocalPose r;
  jumpFallRight(ph, r);
  p = r.mirrored();
}

void punch(float ph, LocalPose& p) {
  float s = std::sin(kPi * ph);
  // Squaring makes the blow start and end at rest, so the loop joins smoothly. At phase 0.5 the
  // upper arm is at -85 and the elbow nearly straight at -5; at either end they are at -30 and
  // -105.
  float e = s * s;
  p.set(Bone::UpperArmR, -30 - 55 * e, 0, 10 * (1 - e));
  p.set(Bone::LowerArmR, -5 - 100 * (1 - e));
  guard(p, Bone::UpperArmL, Bone::LowerArmL, -1);
  p.set(Bone::Spine, 5, -20 * e);
  p.set(Bone::Chest, 0, -10 * e);
  p.set(Bone::UpperLegL, -15);
  p.set(Bone::UpperLegR, 12);
  p.set(Bone::LowerLegL, 10);
  p.set(Bone::LowerLegR, 10);
}

void kick(float ph, LocalPose& p) {
  float k = std::sin(kPi * ph);
  p.set(Bone::UpperLegR, -95 * k);
  // The knee starts folded at 85 degrees and opens to 5 as the thigh reaches its highest point.
  p.set(Bone::LowerLegR, 5 + 80 * (1 - k));
  p.set(Bone::FootR, -20 * k);
  p.set(Bone::LowerLegL, 10);
  p.set(Bone::Spine, -15 * k);
  p.set(Bone::Hips, 0, 15 * k);
  guard(p, Bone::UpperArmL, Bone::LowerArmL, -1);
  guard(p, Bone::UpperArmR, Bone::LowerArmR, 1);
}

void fly(float ph, LocalPose& p) {
  float s = std::sin(kTau * ph);
  arms(p, -165, 8, 10 + 7.5f * (1 + s));
  p.set(Bone::UpperLegL, -10 + 8 * s);
  p.set(Bone::UpperLegR, -10 - 8 * s);
  p.set(Bone::LowerLegL, 15);
  p.set(Bone::LowerLegR, 15);
  p.set(Bone::Head, -10);
}

void glide(float ph, LocalPose& p) {
  float s = std::sin(kTau * ph);
  // Hips is the root bone, so this tips the whole body forward; the head is bent back by 45 to
  // look ahead.
  p.set(Bone::Hips, 75);
  p.set(Bone::UpperArmR, -170, 0, 5);
  p.set(Bone::UpperArmL, 10, 0, -10);
  p.set(Bone::UpperLegL, 5 * s);
  p.set(Bone::UpperLegR, -5 * s);
  p.set(Bone::Head, -45);
}

void tornadoCast(float ph, LocalPose& p) {
  float w = std::sin(3 * kTau * ph);
  // Up over the first 0.3, the whirl, then down again over the last quarter: the cast ends with
  // the arms at the sides, so whatever follows it does not start from a spread pose.
  float up = smooth(ph / 0.3f) * (1 - smooth((ph - 0.75f) / 0.25f));
  arms(p, -20 * up, 8 + 72 * up + 20 * w * up, 15);
  p.set(Bone::Hips, 0, 40 * std::sin(2 * kTau * ph));
  p.set(Bone::Spine, -10 * up);
  p.set(Bone::Head, -15 * up);
  p.set(Bone::UpperLegL, -5, 0, -8);
  p.set(Bone::UpperLegR, -5, 0, 8);
}

void hit(float ph, LocalPose& p) {
  float r = std::sin(kPi * ph);
  p.set(Bone::Spine, -25 * r);
  p.set(Bone::Chest, -10 * r);
  p.set(Bone::Head, -20 * r);
  arms(p, 20 * r, 8 + 40 * r, 15);
  p.set(Bone::LowerLegL, 15 * r);
  p.set(Bone::LowerLegR, 15 * r);
  p.hipsOffset = {0, -0.05f * r, -0.05f * r};
}

void die(float ph, LocalPose& p) {
  // The fall is over at 0.8 of the clip, and the last part holds the body lying on its back with
  // the hips at 0.95 - 0.82 = 0.13 m.
  float k = smooth(ph / 0.8f);
  p.set(Bone::Hips, -85 * k);
  p.hipsOffset = {0, -0.82f * k, -0.3f * k};
  arms(p, 0, 20 + 60 * k, 10);
  p.set(Bone::LowerLegL, 5 + 20 * (1 - k));
  p.set(Bone::LowerLegR, 5 + 20 * (1 - k));
  p.set(Bone::Head, 10 * k);
}

void laugh(float ph, LocalPose& p) {
  // Two full shakes a clip; a whole number is needed for the loop to close.
  float s = std::sin(2 * kTau * ph);
  p.set(Bone::Spine, -12 + 4 * s);
  p.set(Bone::Chest, -6 + 3 * s);
  p.set(Bone::Head, -25 + 6 * s);
  arms(p, -25, 10, 95);
  p.hipsOffset.y = 0.01f * s;
}

void attack(float ph, LocalPose& p) {
  // Two windows in turn: u raises the arm until phase 0.4, then d brings it down by 0.7. The upper
  // arm goes from -20 to -170 and ends at -40, where it stays.
  float u = smooth(ph / 0.4f);
  float d = smooth((ph - 0.4f) / 0.3f);
  p.set(Bone::UpperArmR, -20 - 150 * u + 130 * d, 0, 10);
  p.set(Bone::LowerArmR, -30);
  guard(p, Bone::UpperArmL, Bone::LowerArmL, -1);
  p.set(Bone::Spine, -10 * u + 25 * d);
  p.set(Bone::UpperLegL, -20 * d);
  p.set(Bone::LowerLegL, 15 * d);
}

// forward is the root's speed along z; left at 0, the clip plays on the spot. Walk covers 1.6 *
// 1.1 = 1.76 m a cycle, so speed, length and leg swing should be tuned together to limit foot
// sliding.
Clip clip(const char* name, float length, bool loop, void (*fn)(float, LocalPose&), float forward = 0) {
  Clip c;
  c.name = name;
  c.length = length;
  c.loop = loop;
  c.rootVelocity = {0, 0, forward};
  c.sample = fn;
  return c;
}

// Every looping clip ends in the pose it starts from, which a new one must also do to avoid a
// jump.
const engine::ClipSet kMoveSet({
    clip("idle", 2.0f, true, idle),
    clip("walk", 1.1f, true, walk, 1.6f),
    clip("run", 0.7f, true, run, 5.0f),
    clip("crouch_idle", 2.0f, true, crouchIdle),
    clip("crouch", 1.2f, true, crouch, 1.0f),
    clip("jump_rise_left", 1.0f, true, jumpRiseLeft),
    clip("jump_rise_right", 1.0f, true, jumpRiseRight),
    clip("jump_fall_left", 1.0f, true, jumpFallLeft),
    clip("jump_fall_right", 1.0f, true, jumpFallRight),
    clip("punch", 0.5f, true, punch),
    clip("kick", 0.6f, true, kick),
    clip("fly", 1.0f, true, fly),
    clip("glide", 1.0f, true, glide),
    clip("tornado_cast", 1.5f, false, tornadoCast),
    clip("hit", 0.4f, false, hit),
    clip("die", 1.2f, false, die),
    clip("laugh", 0.8f, true, laugh),
    clip("attack", 0.8f, false, attack),
});

}  // namespace
