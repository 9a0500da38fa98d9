/*
 * Places a camera or marker relative to the hero after the frame's updates. Start measures the
 * offset, rotation and tilt axis that later frames build on. For a camera, LateUpdate takes over a
 * finished flight's heading, adds the look input, works out the lift over an enemy and shortens
 * the arm where clearCameraSpot finds less room. The pose is rebuilt each time from those starting
 * values plus yaw_, tilt_ and lift_, not from the previous pose.
 */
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
constexpr float kHipsHeight = 0.6f;     // above the hero's feet: the point kept clear of enemies
constexpr float kEnemyHeadroom = 1.9f;  // above an enemy's feet: its head, and a little room
constexpr float kEnemyRadius = 0.45f;   // from its middle to the near side of its body
constexpr float kDegrees = 57.29578f;
}  // namespace

void follow::Start() {
  if (auto* p = player.get()) offset = transform().position() - p->transform().position();
  startRotation_ = transform().rotation();
  isCamera_ = gameObject().getComponent<Camera>() != nullptr;
  // Tilting turns about the camera's own level right, so the hero stays where it was on screen.
  const Vector3 r = transform().right();
  const Vector3 level{r.x, 0, r.z};
  // A right axis that is almost vertical leaves nothing level to normalise, so the tilt axis stays
  // at world right.
  if (level.sqrMagnitude() > 1e-6f) tiltAxis_ = level.normalized();
  if (auto* p = player.get())
    if (Transform* flight = p->transform().find("FlightCamera")) flightCamera_ = &flight->gameObject();
}

void follow::faceHeading(Vector3 forward) {
  const Vector3 base = startRotation_ * Vector3::forward();
  const Vector3 from{base.x, 0, base.z}, to{forward.x, 0, forward.z};
  if (from.sqrMagnitude() < 1e-6f || to.sqrMagnitude() < 1e-6f) return;
  const Vector3 a = from.normalized(), b = to.normalized();
  // The signed angle from the starting heading replaces yaw_ instead of adding to it: starting
  // along +z, a forward of +x gives cross.y 1 and dot 0, so 90 degrees.
  yaw_ = std::remainder(std::atan2(Vector3::cross(a, b).y, Vector3::dot(a, b)) * kDegrees, 360.0f);
}

void follow::takeOverFromFlight() {
  auto* flight = flightCamera_.get();
  const bool out = flight && flight->activeInHierarchy();
  if (flightOut_ && !out) faceHeading(flight->transform().forward());
  flightOut_ = out;
}

void follow::turn(float yawDegrees, float tiltDegrees) {
  // Wrapped to -180..180, so endless turning loses no precision: 170 + 30 becomes -160.
  yaw_ = std::remainder(yaw_ + yawDegrees, 360.0f);
  tilt_ = std::clamp(tilt_ + tiltDegrees, lowestTilt, highestTilt);
}

float follow::openDistance() const { return (offset - Vector3::up() * pivotHeight).magnitude(); }

void follow::readLook() {
  const float dt = Time::deltaTime();
  if (dt <= 0) return;  // paused: the view holds still behind the panels
  const float stickX = Input::getAxis("Look X"), stickY = Input::getAxis("Look Y");
  // A stick gives a rate and is scaled by dt; a drag is a distance already covered and is not.
  const float dragX = Input::getAxis("Look Drag X"), dragY = Input::getAxis("Look Drag Y");
  if (stickX == 0 && stickY == 0 && dragX == 0 && dragY == 0) return;
  // Looking up lowers the camera.
  turn(stickX * turnSpeed * dt + dragX * dragTurn, -(stickY * turnSpeed * dt + dragY * dragTurn));
}

float follow::liftOver(Vector3 hero, Vector3 dir) {
  // Tested on the line the player chose, not the lifted one, so the lift holds while the enemy
  // stands there instead of flickering on and off.
  const Vector3 hips = hero + Vector3::up() * kHipsHeight;
  const EnemyOnLine enemy = firstEnemyAlong(hips, dir, openDistance(), hits_);
  if (!enemy.found) return 0;
  const Vector3 apart{enemy.at.x - hero.x, 0, enemy.at.z - hero.z};
  const float over = enemy.at.y + kEnemyHeadroom - hips.y;
  // For an enemy 2.45 m away on level ground, over is 1.3 and the distance 2, so about 33 degrees
  // are needed; a view already at 20 is lifted by 13. The 0.1 floor keeps the angle below 90 when
  // the two overlap.
  const float needed = std::atan2(over, std::max(apart.magnitude() - kEnemyRadius, 0.1f)) * kDegrees;
  const float elevation = std::asin(std::clamp(dir.y, -1.0f, 1.0f)) * kDegrees;
  return std::clamp(needed - elevation, 0.0f, maxLift);
}

void follow::LateUpdate() {
  auto* p = player.get();
  if (!p) return;
  const Vector3 hero = p->transform().position();
  if (!isCamera_) {
    transform().setPosition(hero + offset);
    return;
  }
  // Before readLook, so that this frame's look input adds to the new heading instead of being
  // overwritten by it.
  takeOverFromFlight();
  readLook();
  const Vector3 back = offset - Vector3::up() * pivotHeight;
  const float open = back.magnitude();
  const Quaternion yaw = Quaternion::angleAxis(yaw_, Vector3::up());
  // Tilt first, about the axis measured at the start, then yaw; the other way round, a turned
  // camera would roll instead of tilting.
  const Vector3 chosen = yaw * (Quaternion::angleAxis(tilt_, tiltAxis_) * back) / open;
  const float wantLift = liftOver(hero, chosen);
  const float dt = Time::deltaTime();
  // Steps towards the wanted lift without overshooting: at 120 degrees a second, a 0.02 s frame
  // moves it 2.4 at most.
  lift_ = wantLift > lift_ ? std::min(wantLift, lift_ + liftSpeed * dt) : std::max(wantLift, lift_ - liftSpeed * dt);

  const bool turned = yaw_ != 0 || tilt_ + lift_ != 0;
  const Quaternion turn = yaw * Quaternion::angleAxis(tilt_ + lift_, tiltAxis_);
  const Vector3 pivot = hero + Vector3::up() * pivotHeight;
  const Vector3 out = turned ? turn * back : back;
  const Vector3 clear = clearCameraSpot(pivot, pivot + out, wallClearance, kCameraObstacles, kCameraNearest);
  const float reach = (clear - pivot).magnitude();
  // Coming in is immediate, so a wall is not left in between while easing; only the way out is
  // limited by returnSpeed.
  if (distance_ < 0 || reach < distance_)
    distance_ = reach;
  else
    distance_ = std::min(reach, distance_ + returnSpeed * dt);
  if (distance_ >= open) {
    distance_ = open;
    transform().setPosition(turned ? pivot + out : hero + offset);
  } else {
    // out is as long as open, so this ratio shortens the arm without changing its direction.
    transform().setPosition(pivot + out * (distance_ / open));
  }
  // rotated_ allows one last write that restores the starting rotation; after that an unturned
  // camera's rotation is left alone.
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
  t.field("maxLift", &follow::maxLift);
  t.field("liftSpeed", &follow::liftSpeed);
}
