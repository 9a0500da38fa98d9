#pragma once

/// A screen the player pauses the game from. When a full-screen advertisement ends the game runs
/// again, unless the player's own pause is up: play must not go on behind the pause panel. The
/// ad manager finds the holder among the scene's components, so it knows nothing of the level.
class PlayerPause {
 public:
  /// True while the player's pause panel is up.
  virtual bool playerPauseUp() const = 0;

 protected:
  ~PlayerPause() = default;
};
