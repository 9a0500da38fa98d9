#pragma once

#include "engine/core/Component.h"

/// The second character screen. Only the chosen character index lives here so far; its buy
/// buttons and information panels come with the front end.
class PlayerSelectionManger : public engine::Behaviour {
 public:
  /// Index of the hero the level activates from its players list; kept for the run, never stored.
  static inline int playerNum = 0;
};
