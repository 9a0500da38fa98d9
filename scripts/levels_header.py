#!/usr/bin/env python3
"""Writes tests/support/ShippedLevels.h from the level table (scripts/levels.py): what the C++
tests need to know of the shipped levels (how many, their countdowns, enemy counts and Hard packs), so no
test has them written in by hand."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from levels import LEVELS, MODES  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = os.path.join("tests", "support", "ShippedLevels.h")


def text():
    # One level to a line, so a new level shows as a line of its own.
    # Each row's place as a comment, lined up as clang-format lines them up.
    cells = ["{%rf, {%s}, %d}," % (float(row.countdown), ", ".join(str(n) for n in row.enemies), row.pack)
             for row in LEVELS]
    width = max(len(cell) for cell in cells) + 2
    rows = "".join("\n    %s// %s" % (cell.ljust(width), row.place) for cell, row in zip(cells, LEVELS))
    return """#pragma once

// Written by scripts/levels_header.py from the level table, scripts/levels.py: edit the table and
// run scripts/generate.py, not this file.

#include <array>

namespace shipped {

/// Modes, in the order of each level's enemy counts (%s).
inline constexpr int kModeCount = %d;

struct Level {
  float countdown;                      // seconds on the Timer
  std::array<int, kModeCount> enemies;  // targets of the level's layout in each mode
  int pack;                             // of the Hard targets, how many wait together, met last
};

/// Levels of the shipped level scene and of the menu's level grid, level 1 first.
inline constexpr int kLevelCount = %d;
inline constexpr std::array<Level, kLevelCount> kLevels = {{%s
}};

}  // namespace shipped
""" % (", ".join(MODES), len(MODES), len(LEVELS), rows)


def main():
    out_root = os.environ.get("SC_OUTPUT_ROOT") or ROOT
    path = os.path.join(out_root, OUT)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        f.write(text())
    return 0


if __name__ == "__main__":
    sys.exit(main())
