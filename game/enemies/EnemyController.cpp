#include "game/enemies/EnemyController.h"

#include "engine/core/LaunchValue.h"
#include "engine/core/TypeBuilder.h"

// A fresh Runtime is a fresh launch: this value starts over with it.
static const engine::LaunchValue kCarButtonAtLaunch(EnemyController::carButton, false);

SC_COMPONENT(EnemyController) {}
