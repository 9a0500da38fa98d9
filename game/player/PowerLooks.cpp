#include "game/player/PowerLooks.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "engine/core/TypeBuilder.h"
#include "engine/render/LineRenderer.h"
#include "game/player/lineRanderer.h"

using namespace engine;

namespace {
void show(const Ref<GameObject>& object, bool shown) {
  if (auto* go = object.get(); go && go->activeSelf() != shown) go->setActive(shown);
}
}  // namespace

void RopeLook::Start() {
  for (auto& hero : heroes)
    if (auto* go = hero.get())
      if (Transform* rope = go->transform().find("Rope"))
        if (auto* line = rope->gameObject().getComponent<lineRanderer>())
          ropes.push_back({&rope->gameObject(), line->origan, line->Destination});
  if (auto* c = cord.get()) cordLine = c->getComponent<LineRenderer>();
  if (auto* h = hook.get()) hookScale_ = h->transform().localScale();
  show(hook, false);
  show(cord, false);
}

Vector3 RopeLook::hookAt(const Shape& shape, float age, float throwTime) {
  const float reach = throwTime > 0 ? std::clamp(age / throwTime, 0.0f, 1.0f) : 1.0f;
  // Fast off the hand, easing into the hold.
  const float eased = 1 - (1 - reach) * (1 - reach);
  return shape.hand + (shape.hold - shape.hand) * eased;
}

Vector3 RopeLook::cordPoint(const Shape& shape, float s, float age, float throwTime, float whip) {
  const Vector3 tip = hookAt(shape, age, throwTime);
  Vector3 p = shape.hand + (tip - shape.hand) * s;
  const float arch = std::sin(s * kPi);
  if (age < throwTime) {
    // Thrown, the cord trails in a bow that straightens as the hook gets there.
    const float reach = throwTime > 0 ? age / throwTime : 1.0f;
    return p + shape.side * (arch * whip * (1 - reach) * (1 - reach));
  }
  const float held = age - throwTime;
  // The snap of the catch runs down the cord and dies away.
  p += shape.side * (arch * std::sin(s * 2 * kPi) * whip * 0.3f * std::exp(-6 * held) * std::cos(held * 16));
  // Longer than the way from the hand to the hook, the cord hangs slack: a sag as deep as a
  // hanging cord of that length over that span, sideways where the span is upright.
  const Vector3 span = shape.hold - shape.hand;
  const float d = span.magnitude();
  if (shape.length > d) {
    const float depth =
        d > 1e-3f ? std::min(std::sqrt(3 * d * (shape.length - d) / 8), shape.length * 0.5f) : shape.length * 0.5f;
    Vector3 across = d > 1e-3f ? shape.down - span * (Vector3::dot(shape.down, span) / (d * d)) : Vector3::zero();
    across = across.sqrMagnitude() > 0.09f ? across.normalized() : shape.side;
    p += across * (arch * depth);
  }
  return p;
}

void RopeLook::LateUpdate() {
  int now = -1;
  for (size_t i = 0; i < ropes.size() && now < 0; ++i)
    if (auto* go = ropes[i].object.get(); go && go->activeInHierarchy() && ropes[i].hand.get())
      now = static_cast<int>(i);
  if (now < 0) {
    if (out_ >= 0) {
      show(hook, false);
      show(cord, false);
    }
    out_ = -1;
    return;
  }
  const Rope& rope = ropes[static_cast<size_t>(now)];
  const Vector3 hand = rope.hand.get()->transform().position();
  if (now != out_) {
    // The hold is where the anchor is as the rope comes out, and stays there for the swing.
    out_ = now;
    age_ = 0;
    const Transform& hero = rope.object.get()->transform();
    const GameObject* anchor = rope.anchor.get();
    shape_.hold = anchor ? anchor->transform().position() : hand + Vector3::up() * 6.0f;
    shape_.side = hero.parent() ? hero.parent()->right() : hero.right();
    shape_.down = Vector3::down();
    shape_.length = 0;
  } else {
    age_ += Time::deltaTime();
  }
  shape_.hand = hand;
  if (age_ >= throwTime && shape_.length <= 0) shape_.length = Vector3::distance(shape_.hold, hand);

  if (auto* line = cordLine.get()) {
    const int points = line->positionCount();
    for (int i = 0; i < points; ++i) {
      const float s = points > 1 ? static_cast<float>(i) / static_cast<float>(points - 1) : 1.0f;
      line->setPosition(i, cordPoint(shape_, s, age_, throwTime, whip));
    }
  }
  if (auto* anchor = hook.get()) {
    Transform& t = anchor->transform();
    t.setPosition(hookAt(shape_, age_, throwTime));
    // Turned along the throw, so the hook's ring faces the way it flew.
    const Vector3 along = shape_.hold - hand;
    if (along.sqrMagnitude() > 1e-6f) t.setRotation(Quaternion::lookRotation(along.normalized()));
    // A pop as it bites.
    const float bite = age_ >= throwTime ? 1 + 0.8f * std::exp(-10 * (age_ - throwTime)) : 1.0f;
    t.setLocalScale(hookScale_ * bite);
  }
  show(hook, true);
  show(cord, true);
}

Vector2 TornadoLook::swayAt(int ring, int rings, float t, float sway) {
  // Higher rings lean further and lag behind the lower ones, as a funnel bends.
  const float height = rings > 1 ? static_cast<float>(ring) / static_cast<float>(rings - 1) : 0;
  const float phase = t * 2.3f - height * 1.7f;
  return {std::sin(phase) * sway * height, std::cos(phase * 0.8f) * sway * height};
}

void TornadoLook::Start() {
  for (auto& hero : heroes)
    if (auto* go = hero.get())
      if (Transform* body = go->transform().find("Tornado")) bodies.emplace_back(&body->gameObject());
  show(funnel, false);
}

void TornadoLook::LateUpdate() {
  auto* shape = funnel.get();
  if (!shape) return;
  GameObject* out = nullptr;
  for (auto& b : bodies)
    if (auto* go = b.get(); go && go->activeInHierarchy()) out = go;
  show(funnel, out != nullptr);
  if (!out) {
    age = 0;
    return;
  }
  age += Time::deltaTime();
  Transform& t = shape->transform();
  t.setPosition(out->transform().position());
  const int rings = t.childCount();
  for (int i = 0; i < rings; ++i) {
    Transform& ring = *t.getChild(i);
    const Vector2 lean = swayAt(i, rings, age, sway);
    Vector3 p = ring.localPosition();
    ring.setLocalPosition({lean.x, p.y, lean.y});
    // Each ring turns a little faster than the one under it.
    const float yaw = age * turnsPerSecond * 360.0f * (1.0f + 0.15f * static_cast<float>(i));
    ring.setLocalEulerAngles({0, std::fmod(yaw, 360.0f), 0});
  }
}

SC_COMPONENT(RopeLook) {
  t.field("heroes", &RopeLook::heroes);
  t.field("hook", &RopeLook::hook);
  t.field("cord", &RopeLook::cord);
  t.field("throwTime", &RopeLook::throwTime);
  t.field("whip", &RopeLook::whip);
}

SC_COMPONENT(TornadoLook) {
  t.field("heroes", &TornadoLook::heroes);
  t.field("funnel", &TornadoLook::funnel);
  t.field("turnsPerSecond", &TornadoLook::turnsPerSecond);
  t.field("sway", &TornadoLook::sway);
}
