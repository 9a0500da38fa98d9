#include "game/player/HeroHud.h"

#include "engine/core/TypeBuilder.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "game/player/ThirdPersonCharacter.h"

using namespace engine;

// Before the character's first frame, so its start-up already sees the controls.
void HeroHud::Awake() {
  auto* character = gameObject().getComponent<ThirdPersonCharacter>();
  if (!character) return;
  if (FlyBhuuto.get()) character->FlyBhuuto = FlyBhuuto;
  if (RopeCount.get()) character->RopeCount = RopeCount;
  if (Panel.get()) character->Panel = Panel;
  if (NotEnoughCash.get()) character->NotEnoughCash = NotEnoughCash;
}

// The looks keep their own active flags: the level switches the chosen one on.
void HeroHud::OnEnable() {
  for (const auto& look : looks) {
    if (auto* go = look.get()) go->transform().setParent(&transform(), false);
  }
}

SC_COMPONENT(HeroHud) {
  t.field("FlyBhuuto", &HeroHud::FlyBhuuto);
  t.field("RopeCount", &HeroHud::RopeCount);
  t.field("Panel", &HeroHud::Panel);
  t.field("NotEnoughCash", &HeroHud::NotEnoughCash);
  t.field("looks", &HeroHud::looks);
}
