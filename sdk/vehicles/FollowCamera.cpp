/*
 * Late in each frame it finds the followed object, eases towards a spot behind and above it, and
 * aims at a point led by the target's velocity. The velocity comes from the target's position in
 * the frame before. Enabling clears placed_, so the next placement snaps and ignores that older
 * position.
 */
#include "sdk/vehicles/FollowCamera.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/TypeBuilder.h"

using namespace engine;

void FollowCamera::OnEnable() { placed_ = false; }

GameObject* FollowCamera::followed() const {
  GameObject* t = target.get();
  if (!t || !followFirstChild) return t;
  return t->transform().childCount() > 0 ? &t->transform().getChild(0)->gameObject() : nullptr;
}

Vector3 FollowCamera::wantedPosition(const Transform& t) const {
  Vector3 back = t.forward();
  back.y = 0;
  // Dropping the vertical part keeps the camera level on slopes; a target facing straight up or
  // down leaves no direction to normalise, so world forward stands in.
  back = back.sqrMagnitude() > 1e-6f ? back.normalized() : Vector3::forward();
  return t.position() - back * distance + Vector3::up() * height;
}

void FollowCamera::LateUpdate() {
  GameObject* vehicle = followed();
  if (!vehicle) return;
  const float dt = Time::deltaTime();
  const Vector3 here = vehicle->transform().position();
  const Vector3 wanted = wantedPosition(vehicle->transform());
  // Switched on (getting in) it starts in place rather than sweeping in from where it was.
  if (!placed_ || dt <= 0) {
    transform().setPosition(wanted);
  } else {
    // Exponential smoothing catches up alike at any frame rate: damping 5 over 0.1 s closes about
    // 39 percent of the gap.
    const float blend = 1 - std::exp(-damping * dt);
    transform().setPosition(Vector3::lerp(transform().position(), wanted, blend));
  }
  const Vector3 velocity = placed_ && dt > 0 ? (here - lastTarget_) / dt : Vector3::zero();
  transform().lookAt(here + velocity * lookAhead + Vector3::up() * lookHeight);
  lastTarget_ = here;
  placed_ = true;
}

SC_COMPONENT(FollowCamera) {
  t.field("target", &FollowCamera::target);
  t.field("followFirstChild", &FollowCamera::followFirstChild);
  t.field("distance", &FollowCamera::distance);
  t.field("height", &FollowCamera::height);
  t.field("damping", &FollowCamera::damping);
  t.field("lookAhead", &FollowCamera::lookAhead);
  t.field("lookHeight", &FollowCamera::lookHeight);
}
