/*
 * Switches off each listed panel whenever its own object is enabled, skipping empty references.
 */
#include "game/level/ClosePanelsOnShow.h"

#include "engine/core/TypeBuilder.h"

void ClosePanelsOnShow::OnEnable() {
  for (auto& panel : panels)
    if (auto* go = panel.get()) go->setActive(false);
}

SC_COMPONENT(ClosePanelsOnShow) { t.field("panels", &ClosePanelsOnShow::panels); }
