#pragma once

#include <vector>

#include "engine/core/World.h"
#include "tests/level/LevelHandles.h"

namespace leveltest {

/// A level built in code, for what the shipped scene cannot show (lists that miss an index,
/// odd timer values). Objects are filled while dormant and woken together, as a scene load does.
struct CodeLevelOptions {
  int levelCount = 10;
  int objectiveCount = 10;
  int layoutCount = 10;  // entries in each of NormalMode, HardMode, ViviveMode
  int heroCount = 2;
  int selectionCount = 5;
  int targets = 1;
  std::vector<float> maxTimer = std::vector<float>(10, 60.0f);
};

struct CodeLevel : LevelHandles {
  CodeLevel(engine::World& world, const CodeLevelOptions& options = {});

 private:
  std::vector<engine::GameObject*> makeList(const char* name, int count);
  engine::GameObject& dormant(const char* name, bool active = true);
  engine::Text* text(const char* name);
  std::vector<engine::GameObject*> dormant_;
};

}  // namespace leveltest
