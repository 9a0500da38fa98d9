/*
 * Hands the whole object, not just this component, to a delayed destroy.
 */
#include "game/player/Destroy.h"

#include "engine/core/Objects.h"
#include "engine/core/TypeBuilder.h"

void Destroy::Awake() { engine::destroy(&gameObject(), lifetime); }

SC_COMPONENT(Destroy) { t.field("lifetime", &Destroy::lifetime); }
