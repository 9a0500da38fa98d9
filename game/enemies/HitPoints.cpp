#include "game/enemies/HitPoints.h"

#include "engine/core/TypeBuilder.h"

DebugSphere HitPoints::debugSphere() const { return {transform().position(), lookRadius, engine::Color::green()}; }

SC_COMPONENT(HitPoints) { t.field("lookRadius", &HitPoints::lookRadius); }
