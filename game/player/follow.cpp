#include "game/player/follow.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/TypeBuilder.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "game/player/CameraClearance.h"

using namespace engine;

namespace {
constexpr float kHipsBelowPivot = 0.6f;
// Nearer than past a wall: a wall's faces are not drawn from behind, an enemy's body is, so the
// camera comes all the way in front of it.
constexpr float kNearestForEnemy = 1.0f;
}  // namespace

void follow::Start() {
  if (auto* p = player.get()) offset = transform().position() - p->transform().position();
  startRotation_ = transform().rotation();
  isCamera_ = gameObject().getComponent<Camera>() != nullptr;
  // Tilting turns about the camera's own level right, so the hero stays where it was on screen.
  const Vector3 r = transform().right();
  const Vector3 level{r.x, 0, r.z};
  if (level.sqrMagnitude() > 1e-6f) tiltAxis_ = level.normalized();
}

void follow::turn(float yawDegrees, float tiltDegrees) {
  yaw_ = std::remainder(yaw_ + yawDegrees, 360.0f);
  tilt_ = std::clamp(tilt_ + tiltDegrees, lowestTilt, highestTilt);
}

float follow::openDistance() const { return (offset - Vector3::up() * pivotHeight).magnitude(); }

void follow::readLook() {
  const float dt = Time::deltaTime();
  if (dt <= 0) return;  // paused: the view holds still behind the panels
  const float stickX = Input::getAxis("Look X"), stickY = Input::getAxis("Look Y");
  const float dragX = Input::getAxis("Look Drag X"), dragY = Input::getAxis("Look Drag Y");
  if (stickX == 0 && stickY == 0 && dragX == 0 && dragY == 0) return;
  // Looking up lowers the camera.
  turn(stickX * turnSpeed * dt + dragX * dragTurn, -(stickY * turnSpeed * dt + dragY * dragTurn));
}

void follow::LateUpdate() {
  auto* p = player.get();
  if (!p) return;
  const Vector3 hero = p->transform().position();
  if (!isCamera_) {
    transform().setPosition(hero + offset);
    return;
  }
  readLook();
  const bool turned = yaw_ != 0 || tilt_ != 0;
  const Quaternion turn = Quaternion::angleAxis(yaw_, Vector3::up()) * Quaternion::angleAxis(tilt_, tiltAxis_);
  const Vector3 pivot = hero + Vector3::up() * pivotHeight;
  const Vector3 out = turned ? turn * (offset - Vector3::up() * pivotHeight) : offset - Vector3::up() * pivotHeight;
  const float open = out.magnitude();
  const Vector3 clear = clearCameraSpot(pivot, pivot + out, wallClearance, kCameraObstacles, kCameraNearest);
  float reach = (clear - pivot).magnitude();
  // An enemy on the line to the hero's chest or hips would hide it: the camera comes in front.
  const Vector3 dir = out / open;
  for (float height : {0.0f, kHipsBelowPivot}) {
    const float enemy = nearestEnemyAlong(pivot - Vector3::up() * height, dir, reach, hits_);
    if (enemy < reach) reach = std::max(enemy - enemyRoom, kNearestForEnemy);
  }
  if (distance_ < 0 || reach < distance_)
    distance_ = reach;
  else
    distance_ = std::min(reach, distance_ + returnSpeed * Time::deltaTime());
  if (distance_ >= open) {
    distance_ = open;
    transform().setPosition(turned ? pivot + out : hero + offset);
  } else {
    transform().setPosition(pivot + out * (distance_ / open));
  }
  if (turned || rotated_) transform().setRotation(turned ? turn * startRotation_ : startRotation_);
  rotated_ = turned;
}

SC_COMPONENT(follow) {
  t.field("player", &follow::player);
  t.field("turnSpeed", &follow::turnSpeed);
  t.field("dragTurn", &follow::dragTurn);
  t.field("lowestTilt", &follow::lowestTilt);
  t.field("highestTilt", &follow::highestTilt);
  t.field("pivotHeight", &follow::pivotHeight);
  t.field("wallClearance", &follow::wallClearance);
  t.field("returnSpeed", &follow::returnSpeed);
  t.field("enemyRoom", &follow::enemyRoom);
}
