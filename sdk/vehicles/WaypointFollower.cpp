#include "sdk/vehicles/WaypointFollower.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/TypeBuilder.h"
#include "sdk/vehicles/WaypointRoute.h"

using namespace engine;

namespace {
constexpr float kRadToDeg = 180.0f / 3.14159265358979f;

Vector3 flat(Vector3 v) { return {v.x, 0, v.z}; }
}  // namespace

// It joins the route on the nearest leg and heads for that leg's end, so a car placed between
// two points drives on the way the route goes.
void WaypointFollower::Start() {
  const WaypointRoute* r = route.get();
  if (!r || r->pointCount() == 0) return;
  const Vector3 here = flat(transform().position());
  float best = INFINITY;
  for (int i = 0; i < r->pointCount(); ++i) {
    const Vector3 a = flat(r->point(i)), b = flat(r->point(r->next(i)));
    const Vector3 leg = b - a;
    const float along =
        leg.sqrMagnitude() > 0 ? std::clamp(Vector3::dot(here - a, leg) / leg.sqrMagnitude(), 0.0f, 1.0f) : 0;
    const float d = Vector3::distance(here, a + leg * along);
    if (d < best) best = d, target_ = r->next(i);
  }
}

void WaypointFollower::Update() {
  if (paused_ && timed_ && Time::time() >= resumeAt_) paused_ = false;
  if (paused_) return;
  const WaypointRoute* r = route.get();
  if (!r || r->pointCount() == 0) return;
  steer(*r, Time::deltaTime());
}

// A point inside the circle the car drives at full turn can never be reached at this speed: the
// car would circle it for ever. It counts as passed, as a driver would cut the corner.
bool WaypointFollower::outOfTurn(Vector3 toTarget) const {
  if (!(turnSpeed > 0)) return false;
  const float radius = speed / (turnSpeed / kRadToDeg);
  const Vector3 right{cosYaw_, 0, -sinYaw_};
  const float side = Vector3::dot(toTarget, right) >= 0 ? 1.0f : -1.0f;
  return (toTarget - right * (radius * side)).sqrMagnitude() < radius * radius;
}

// Most frames a car drives straight on: the heading's sine and cosine are worked out only when
// it turns.
void WaypointFollower::faceYaw() {
  if (yaw_ == cachedYaw_) return;
  cachedYaw_ = yaw_;
  const float rad = yaw_ / kRadToDeg;
  sinYaw_ = std::sin(rad);
  cosYaw_ = std::cos(rad);
}

// The heading is kept as a yaw angle: on a straight leg nothing turns and the rotation is left
// alone, so a street of traffic costs little more than moving its cars.
void WaypointFollower::steer(const WaypointRoute& r, float dt) {
  Transform& t = transform();
  Vector3 here = t.position();
  if (!headingKnown_) {
    const Vector3 f = t.forward();
    yaw_ = std::atan2(f.x, f.z) * kRadToDeg;
    headingKnown_ = true;
  }
  faceYaw();
  Vector3 toTarget = flat(r.point(target_) - here);
  if (toTarget.sqrMagnitude() < reachDistance * reachDistance || outOfTurn(toTarget)) {
    target_ = r.next(target_);
    toTarget = flat(r.point(target_) - here);
  }
  if (toTarget.sqrMagnitude() > 1e-8f) {
    const float wanted = std::atan2(toTarget.x, toTarget.z) * kRadToDeg;
    const float turn = std::remainder(wanted - yaw_, 360.0f);
    if (std::fabs(turn) > 1e-3f) {
      const float step = turnSpeed * dt;
      yaw_ += std::clamp(turn, -step, step);
      t.setRotation(Quaternion::euler(0, yaw_, 0));
    }
  }
  faceYaw();
  here.x += sinYaw_ * speed * dt;
  here.z += cosYaw_ * speed * dt;
  t.setPosition(here);
}

void WaypointFollower::pause(float duration) {
  paused_ = true;
  timed_ = duration > 0;
  resumeAt_ = Time::time() + duration;
}

void WaypointFollower::resume() { paused_ = false; }

SC_COMPONENT(WaypointFollower) {
  t.field("route", &WaypointFollower::route);
  t.field("speed", &WaypointFollower::speed);
  t.field("turnSpeed", &WaypointFollower::turnSpeed);
  t.field("reachDistance", &WaypointFollower::reachDistance);
  t.method("resume", &WaypointFollower::resume);
}
