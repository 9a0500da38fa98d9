#pragma once

#include "game/frontend/FakeProgressLoader.h"

/// The first loading screen (scene 1): three fake steps of 3 s of real time, then the menu. It
/// carries a privacy-terms panel of its own, like the splash's.
class Loading : public FakeProgressLoader {
 public:
  engine::Ref<engine::GameObject> PrivacyP;

  void Start() override;
  engine::Routine Delay() override;
  /// Stores the acceptance, hides the panel and starts another fake run from "0%".
  void Accept();
  void PrivacyPolicy();
  void Termsandcondiction();
};
