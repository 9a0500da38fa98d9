#pragma once

#include "game/frontend/FakeProgressLoader.h"

/// The loading screen between the menu and the cut-scene ("Loading 1"): fills the hero's ropes,
/// asks for an interstitial after 2 s, three fake steps of 0.5 s, then the cut-scene. Game time:
/// it stands still while an ad pauses the game.
class Loading1 : public FakeProgressLoader {
 public:
  void Start() override;
  engine::Routine Delay() override;
};
