#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/frontend/CpData.h"

namespace engine {
class Button;
}

/// The cross-promotion button: shows each promoted game's icon for 5 s of real time, in list
/// order and endlessly, and a press opens the address of the game shown at that moment.
class CpIcon : public engine::Behaviour {
 public:
  engine::Ref<engine::Button> iconButton;
  std::vector<CpData> cpdata;

  void Start() override;
  /// The cycling routine. With an empty list it shows nothing and ends.
  engine::Routine startShow();

 private:
  void present(const CpData& entry);
};
