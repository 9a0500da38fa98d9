#pragma once

#include <optional>

/// Sets the session's chosen level index (LevelNum) and hero index (playerNum) for a run that
/// starts in the level scene, as the menu and the character screen would have left them. A value not given keeps its
/// current one. Indices are not checked here: the level logs an index its lists do not cover and plays on.
void applyLevelFlags(std::optional<int> level, std::optional<int> character);
