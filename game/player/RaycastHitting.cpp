/*
 * Flies the hero to the point where a ray from this object hits. Shoot stores that point and sets
 * a; while a holds, Update moves the hero closer each frame, until it arrives or a delayed
 * no_Shoot ends the flight. LateUpdate poses the flight camera while it is active, working from
 * the local placement saved in Start.
 */
#include "game/player/RaycastHitting.h"

#include <algorithm>
#include <cstdio>

#include "engine/anim/Animator.h"
#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "engine/core/TypeBuilder.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "game/player/CameraClearance.h"

using namespace engine;

namespace {
void setActive(const Ref<GameObject>& object, bool active) {
  if (auto* go = object.get()) go->setActive(active);
}
constexpr float kFlightLift = 10;
constexpr float kApproachRate = 2;          // share of the remaining way per second
constexpr float kCameraPivotHeight = 1.2f;  // the hero's chest, kept in the flight camera's sight
constexpr float kCameraClearance = 0.3f;
}  // namespace

void RaycastHitting::Start() {
  if (auto* hero = player.get()) rb = hero->getComponent<RigidBody>();
  if (auto* cam = cameraNew.get()) {
    // LateUpdate overwrites the camera's transform, so its resting placement is kept here; reading
    // it back each frame would pile one correction on another.
    cameraPlace_ = cam->transform().localPosition();
    cameraTurn_ = cam->transform().localRotation();
  }
  // The flag is also a registered field; cleared here, it starts no flight before Shoot has
  // supplied a target.
  a = false;
}

void RaycastHitting::LateUpdate() {
  auto* cam = cameraNew.get();
  auto* hero = player.get();
  if (!cam || !hero || !cam->activeInHierarchy()) return;
  Transform& t = cam->transform();
  const Vector3 wanted = t.parent() ? t.parent()->transformPoint(cameraPlace_) : cameraPlace_;
  const Vector3 pivot = hero->transform().position() + Vector3::up() * kCameraPivotHeight;
  const Quaternion turn = t.parent() ? t.parent()->rotation() * cameraTurn_ : cameraTurn_;
  const CameraPose pose =
      flightCameraPose(pivot, wanted, turn, PositionRaycast, kCameraClearance, kCameraObstacles, kCameraNearest);
  t.setPosition(pose.position);
  t.setRotation(pose.rotation);
}

void RaycastHitting::Shoot() {
  RaycastHit aim;
  // A miss returns before anything is stored, so a flight already under way keeps its target.
  if (!Physics::raycast(transform().position(), transform().forward(), aim, PhysicsLayers::kInfinity, kFlightMask))
    return;
  hit = aim;
  PositionRaycast = aim.point;
  a = true;
}

void RaycastHitting::Update() {
  if (!a) return;
  auto* hero = player.get();
  if (!hero) return;
  Transform& body = hero->transform();
  const Vector3 position = body.position();
  // Arrival means within 0.00001 m, as the limit is on the squared distance.
  if ((position - PositionRaycast).sqrMagnitude() < 1e-10f) {
    a = false;
    no_Shoot();
    return;
  }
  char line[96];
  std::snprintf(line, sizeof line, "(%.2f, %.2f, %.2f)", PositionRaycast.x, PositionRaycast.y, PositionRaycast.z);
  Debug::Log(line);
  // A frame of 0.02 s covers 4% of the remaining way, 0.4 m of 10 m. The clamp stops a frame
  // longer than 0.5 s from carrying the hero past the target.
  body.setPosition(position + (PositionRaycast - position) * std::clamp(kApproachRate * Time::deltaTime(), 0.0f, 1.0f));
  if (auto* animator = anim.get()) {
    animator->play("Vemo");
    animator->setBool("Fly", true);
  }
  setActive(cameraNew, true);
  if (auto* heroBody = rb.get()) heroBody->setVelocity(transform().up() * kFlightLift);
  // One more on every frame, none called off: the flight ends 3 s after its first frame at most.
  Invoke("no_Shoot", 3);
}

// Each flight frame queues a call, so this also runs after the flight has ended; whatever is added
// here must bear being repeated.
void RaycastHitting::no_Shoot() {
  hit = RaycastHit{};
  if (auto* animator = anim.get()) animator->setBool("Fly", false);
  setActive(cameraNew, false);
  a = false;
}

SC_COMPONENT(RaycastHitting) {
  t.field("player", &RaycastHitting::player);
  t.field("cameraNew", &RaycastHitting::cameraNew);
  t.field("rb", &RaycastHitting::rb);
  t.field("anim", &RaycastHitting::anim);
  t.field("a", &RaycastHitting::a);

  t.method("Shoot", &RaycastHitting::Shoot);
  t.method("Shootit", &RaycastHitting::Shootit);
  t.method("no_Shoot", &RaycastHitting::no_Shoot);
}
