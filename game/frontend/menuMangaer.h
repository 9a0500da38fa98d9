#pragma once

#include "engine/core/Component.h"

/// The main menu. Only the chosen level index lives here so far; the menu's panels, buttons and
/// routines come with the front end.
class menuMangaer : public engine::Behaviour {
 public:
  /// The chosen level index, counted from 0; kept for the whole run, never stored.
  static inline int LevelNum = 0;
};
