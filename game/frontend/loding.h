#pragma once

#include "game/frontend/FakeProgressLoader.h"

/// A loading screen that leads back to the first loading screen (scene 1): three fake steps of
/// 1 s of game time; logs the real progress as it loads. No shipped scene holds one.
class loding : public FakeProgressLoader {
 public:
  void Start() override;
  engine::Routine Delay() override;

 protected:
  bool logsProgress() const override { return true; }
};
