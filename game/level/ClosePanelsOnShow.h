#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

/// Put on a full-screen panel: when the panel is shown, the panels listed here close, so one
/// screen at a time is in front and none waits behind it to reappear.
class ClosePanelsOnShow : public engine::Behaviour {
 public:
  std::vector<engine::Ref<engine::GameObject>> panels;

  void OnEnable() override;
};
