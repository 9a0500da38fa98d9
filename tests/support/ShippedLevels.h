#pragma once

// Written by scripts/levels_header.py from the level table, scripts/levels.py: edit the table and
// run scripts/generate.py, not this file.

#include <array>

namespace shipped {

/// Modes, in the order of each level's enemy counts (Easy, Normal, Hard).
inline constexpr int kModeCount = 3;

struct Level {
  float countdown;                      // seconds on the Timer
  std::array<int, kModeCount> enemies;  // targets of the level's layout in each mode
  int pack;                             // of the Hard targets, how many wait together, met last
};

/// Levels of the shipped level scene and of the menu's level grid, level 1 first.
inline constexpr int kLevelCount = 10;
inline constexpr std::array<Level, kLevelCount> kLevels = {{
    {35.0f, {3, 4, 5}, 2},   // on Main Street
    {40.0f, {3, 4, 5}, 2},   // on Cross Street east
    {43.0f, {3, 4, 5}, 2},   // on Cross Street west
    {56.0f, {4, 5, 6}, 2},   // in Central Park
    {60.0f, {4, 5, 7}, 2},   // on North Avenue
    {58.0f, {4, 5, 7}, 3},   // on East Avenue
    {70.0f, {5, 6, 9}, 3},   // on West Avenue
    {72.0f, {5, 6, 10}, 2},  // on South Avenue
    {68.0f, {5, 7, 7}, 2},   // at the harbour
    {65.0f, {6, 7, 7}, 2},   // in West Park
}};

}  // namespace shipped
