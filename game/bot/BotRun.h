#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>

/// How the bot plays. The expert plays the level as well as it can (routes, traffic, first aid,
/// squarely faced blows); the novice as a new player does (late reactions, rough aim, straight at
/// the nearest target, blows thrown when it looks close enough).
enum class BotProfile { Expert, Novice };

/// One bot game: a layout (mode and level), the seed of the bot's habits and how it plays.
struct BotJob {
  int mode = 0;   // 0 Easy, 1 Normal, 2 Hard (the stored "Mode")
  int level = 1;  // level number as the menu shows it, from 1
  uint64_t seed = 1;
  BotProfile profile = BotProfile::Expert;
};

/// How one bot game ended.
struct BotResult {
  BotJob job;
  bool won = false;
  std::string ending;   // "won", "defeated", "time up", "fell", or what stopped the run
  float seconds = 0;    // game time from the scene's start to the win or the loss
  float countdown = 0;  // the level's allowed time
  float health = 0;     // the hero's health left (of 10)
  int coins = 0;        // coins gained in the level, reward included
  int targetsLeft = 0;
};

/// The mode's name as the menu shows it ("Easy", "Normal", "Hard"); "?" for another value.
const char* modeName(int mode);
/// The mode of a name, any case; -1 when unknown.
int modeFromName(const std::string& name);
/// "expert" or "novice".
const char* profileName(BotProfile profile);
/// The profile of a name, any case; false when unknown.
bool profileFromName(const std::string& name, BotProfile& profile);

/// Plays one level headless from the shipped assets (engine::assetsRoot()) with a LevelBot, in a
/// fresh launch of its own (Runtime, memory settings store), and reports the end. A scene that
/// cannot be loaded ends as "no level scene", a level it does not hold as "no such level", both
/// with nothing played. `trace` gets the bot's lines a second.
BotResult playLevel(const BotJob& job, float fps = 60, std::ostream* trace = nullptr);

/// Levels per mode in the shipped level scene (0 when it cannot be loaded).
int shippedLevelCount();

/// One line for people: "Easy level 3 seed 7: won in 41.2 s of 110 s (37%), health 6/10, +350 coins",
/// with " (novice)" after the seed for the novice.
std::string describe(const BotResult& result);
