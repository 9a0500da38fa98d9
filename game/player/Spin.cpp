/*
 * Scales the turn by frame time: 540 over 0.02 s gives 10.8 degrees.
 */
#include "game/player/Spin.h"

#include "engine/core/Time.h"
#include "engine/core/TypeBuilder.h"

void Spin::Update() { transform().rotate({0, degreesPerSecond * engine::Time::deltaTime(), 0}); }

SC_COMPONENT(Spin) { t.field("degreesPerSecond", &Spin::degreesPerSecond); }
