#include "game/enemies/EnemyController.h"

#include "engine/core/TypeBuilder.h"

SC_COMPONENT(EnemyController) {}
