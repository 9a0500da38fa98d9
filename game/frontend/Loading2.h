#pragma once

#include "game/frontend/FakeProgressLoader.h"

/// The loading screen after the cut-scene ("Loading 2"): fills the hero's ropes, three fake
/// steps of 1 s of game time, then the level; logs the real progress as it loads.
class Loading2 : public FakeProgressLoader {
 public:
  void Start() override;
  engine::Routine Delay() override;

 protected:
  bool logsProgress() const override { return true; }
};
