#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>

/// One bot game: a layout (mode and level) and the seed of the bot's habits.
struct BotJob {
  int mode = 0;   // 0 Easy, 1 Normal, 2 Hard (the stored "Mode")
  int level = 1;  // level number as the menu shows it, from 1
  uint64_t seed = 1;
};

/// How one bot game ended.
struct BotResult {
  BotJob job;
  bool won = false;
  std::string ending;   // "won", "defeated", "time up", "fell", or what stopped the run
  float seconds = 0;    // game time from the start to the win or the loss
  float countdown = 0;  // the level's allowed time
  float health = 0;     // the hero's health left (of 10)
  int coins = 0;        // coins gained in the level, reward included
  int targetsLeft = 0;
};

/// The mode's name as the menu shows it ("Easy", "Normal", "Hard"); "?" for another value.
const char* modeName(int mode);
/// The mode of a name, any case; -1 when unknown.
int modeFromName(const std::string& name);

/// Plays one level headless from the shipped assets (engine::assetsRoot()) with a LevelBot, in a
/// fresh launch of its own (Runtime, memory settings store), and reports the end. A scene that
/// cannot be loaded ends as "no level scene", a level it does not hold as "no such level", both
/// with nothing played. `trace` gets the bot's lines a second.
BotResult playLevel(const BotJob& job, float fps = 60, std::ostream* trace = nullptr);

/// Levels per mode in the shipped level scene (0 when it cannot be loaded).
int shippedLevelCount();

/// One line for people: "Easy level 3 seed 7: won in 41.2 s of 110 s (37%), health 6/10, +350 coins".
std::string describe(const BotResult& result);
