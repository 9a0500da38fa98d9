#include "game/vehicles/myScript.h"

#include "engine/core/LaunchValue.h"
#include "engine/core/TypeBuilder.h"

// A fresh Runtime is a fresh launch: this value starts over with it.
static const engine::LaunchValue kInCarAtLaunch(myScript::inCar, false);

// Nothing to leave yet: there are no cars to sit in until the vehicles arrive.
void myScript::getOutFromCar() {}

SC_COMPONENT(myScript) { t.method("getOutFromCar", &myScript::getOutFromCar); }
