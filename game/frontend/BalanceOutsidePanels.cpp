/*
 * Polls the panels every frame but acts only on a change, with the text object's own active flag
 * as the memory of the last state.
 */
#include "game/frontend/BalanceOutsidePanels.h"

#include <string>

#include "engine/core/TypeBuilder.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/Graphic.h"
#include "game/session/SettingsKeys.h"

using namespace engine;

void BalanceOutsidePanels::Update() {
  auto* text = balance.get();
  if (!text) return;
  bool panelOpen = false;
  for (auto& panel : panels)
    if (auto* go = panel.get(); go && go->activeInHierarchy()) panelOpen = true;
  GameObject& shown = text->gameObject();
  // With a panel open and the text already hidden, false equals false and nothing is done.
  if (shown.activeSelf() == !panelOpen) return;
  shown.setActive(!panelOpen);
  if (!panelOpen) text->text = std::to_string(settings().getInt(keys::Score));
}

SC_COMPONENT(BalanceOutsidePanels) {
  t.field("balance", &BalanceOutsidePanels::balance);
  t.field("panels", &BalanceOutsidePanels::panels);
}
