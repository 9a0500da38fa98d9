#include "game/frontend/PlayerSelectionManger.h"

#include "engine/core/TypeBuilder.h"

SC_COMPONENT(PlayerSelectionManger) {}
