#include "game/vehicles/myScript.h"

#include "engine/core/TypeBuilder.h"

// Nothing to leave yet: there are no cars to sit in until the vehicles arrive.
void myScript::getOutFromCar() {}

SC_COMPONENT(myScript) { t.method("getOutFromCar", &myScript::getOutFromCar); }
