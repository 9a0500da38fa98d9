#pragma once

#include "engine/core/Runtime.h"

/// What one launch of the game carries between scenes and components besides the settings store:
/// indices and flags that start at 0 or false when the game starts and are never stored. The
/// runtime owns them, so a new Runtime is a new launch. Each keeps the name it has in the
/// component that writes it; the comment says which one that is.
struct Session {
  /// menuMangaer: the chosen level index, from 0.
  int LevelNum = 0;
  /// PlayerSelectionManger: the character index chosen on the second character screen.
  int playerNum = 0;
  /// LevelController: set by GoToLevelSelection so that the menu opens at level selection; the
  /// menu clears it once read.
  bool next = false;
  /// LevelController: the level in play has been won (the countdown stops on it).
  bool completeTimer = false;
  /// PlayerHealht: a melee enemy's blow landed; the hero's health takes it on its next frame.
  bool damagePlayer = false;
  /// EnemyController: raised when the hero has just got into a car, one flag for all melee enemies.
  bool carButton = false;
  /// myScript: the hero is in a car.
  bool inCar = false;
};

/// The session of the current launch (a look-up by index: cheap enough for every frame).
inline Session& session() { return engine::Runtime::current().service<Session>(); }
