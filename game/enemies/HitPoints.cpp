/*
 * Keeps a green wire sphere in the debug overlay for as long as the component is enabled, joining
 * on enable and leaving on disable.
 */
#include "game/enemies/HitPoints.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeBuilder.h"
#include "engine/core/World.h"

DebugSphere HitPoints::debugSphere() const { return {transform().position(), lookRadius, engine::Color::green()}; }

void HitPoints::OnEnable() { gameObject().world().service<engine::DebugDraw>().join(*this); }

void HitPoints::OnDisable() {
  // The overlay may be absent by now, in which case there is nothing to leave.
  if (auto* overlay = gameObject().world().findService<engine::DebugDraw>()) overlay->leave(*this);
}

void HitPoints::drawDebug(engine::DebugDraw& draw) const {
  const DebugSphere s = debugSphere();
  draw.wireSphere(s.center, s.radius, s.color);
}

SC_COMPONENT(HitPoints) { t.field("lookRadius", &HitPoints::lookRadius); }
