#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {
class Text;
}

/// Types out the text its label started with, one UTF-16 unit per 0.07 s of game time (so it
/// stands still while the game is paused).
class UITextTypeWriter : public engine::Behaviour {
 public:
  static constexpr float kUnitSeconds = 0.07f;

  void Awake() override;
  engine::Routine PlayText();

  const std::string& fullText() const { return story; }

 private:
  engine::Ref<engine::Text> txt;
  std::string story;
};
