#include "game/player/lineRanderer.h"

#include <algorithm>

#include "engine/core/TypeBuilder.h"
#include "engine/render/LineRenderer.h"

using namespace engine;

namespace {
constexpr float kRopeWidth = 0.45f;
}

void lineRanderer::Start() {
  lineranderer = gameObject().getComponent<LineRenderer>();
  auto* line = lineranderer.get();
  auto* from = origan.get();
  auto* to = Destination.get();
  if (!line) return;
  // The widths are the line's own: a rope whose ends are not set yet still has them.
  line->startWidth = kRopeWidth;
  line->endWidth = kRopeWidth;
  started_ = true;
  if (!from || !to) return;
  placeStart();
  dist = Vector3::distance(from->transform().position(), to->transform().position());
}

// The first time the rope comes out Start places it; every later time, this.
void lineRanderer::OnEnable() {
  if (started_) placeStart();
}

// Not followed afterwards: the rope hangs from where the swing began.
void lineRanderer::placeStart() {
  auto* line = lineranderer.get();
  auto* from = origan.get();
  if (!line || !from) return;
  if (line->positionCount() < 2) line->setPositionCount(2);
  line->setPosition(0, from->transform().position());
}

// Per frame, not per second: with the default speed the rope is full after 60 frames.
void lineRanderer::Update() {
  counter += 0.1f / lineDrawSpeed;
  auto* line = lineranderer.get();
  auto* from = origan.get();
  auto* to = Destination.get();
  if (!line || !from || !to) return;
  // The counter keeps rising past 1, so the clamp ends the growth: a dist of 8 gives 4 at counter
  // 0.5 and 8 from 1 on.
  const float length = dist * std::clamp(counter, 0.0f, 1.0f);
  const Vector3 a = from->transform().position();
  const Vector3 towards = (to->transform().position() - a).normalized();
  line->setPosition(1, a + towards * length);
}

SC_COMPONENT(lineRanderer) {
  t.field("origan", &lineRanderer::origan);
  t.field("Destination", &lineRanderer::Destination);
  t.field("lineDrawSpeed", &lineRanderer::lineDrawSpeed);
}
