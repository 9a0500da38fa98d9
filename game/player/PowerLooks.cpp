#include "game/player/PowerLooks.h"

#include <cmath>

#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "engine/core/TypeBuilder.h"
#include "engine/render/LineRenderer.h"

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
        if (auto* line = rope->gameObject().getComponent<LineRenderer>()) lines.emplace_back(line);
  show(hook, false);
}

void RopeLook::LateUpdate() {
  auto* anchor = hook.get();
  if (!anchor) return;
  for (auto& l : lines) {
    auto* line = l.get();
    if (!line || !line->gameObject().activeInHierarchy() || line->positionCount() < 2) continue;
    const Vector3 from = line->worldPosition(0), to = line->worldPosition(1);
    anchor->transform().setPosition(to);
    // Turned along the rope, so the hook's ring faces the way it was thrown.
    const Vector3 along = to - from;
    if (along.sqrMagnitude() > 1e-6f) anchor->transform().setRotation(Quaternion::lookRotation(along.normalized()));
    show(hook, true);
    return;
  }
  show(hook, false);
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
}

SC_COMPONENT(TornadoLook) {
  t.field("heroes", &TornadoLook::heroes);
  t.field("funnel", &TornadoLook::funnel);
  t.field("turnsPerSecond", &TornadoLook::turnsPerSecond);
  t.field("sway", &TornadoLook::sway);
}
