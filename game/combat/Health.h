#pragma once

/// What every enemy that takes the hero's blows offers the rest of the game: how much of its bar is
/// left and whether it is still in the fight. The hero's aim, the bot and the bars read enemies
/// through this, whatever kind of enemy it is.
class Health {
 public:
  virtual ~Health() = default;
  /// The share of a full bar left, 0 to 1 (health below zero reads 0).
  virtual float healthFraction() const = 0;
  /// False from the lethal hit on, while the enemy plays its death and waits to be removed.
  virtual bool alive() const = 0;
};
