#pragma once

#include <string_view>

/// Every key the game keeps in the settings store. Each holds a whole number and reads as 0 when
/// it was never written; nothing deletes one.
namespace keys {
inline constexpr std::string_view Score = "Score";                    // coin balance
inline constexpr std::string_view Mode = "Mode";                      // 0 Easy, 1 Normal, 2 Hard
inline constexpr std::string_view unlockNum = "unlockNum";            // highest open level index
inline constexpr std::string_view SelectedPlayer = "SelectedPlayer";  // carousel character 0..4
inline constexpr std::string_view Player1 = "Player1";                // 1 once character 1 is bought
inline constexpr std::string_view Player2 = "Player2";
inline constexpr std::string_view Player3 = "Player3";
inline constexpr std::string_view Player4 = "Player4";
inline constexpr std::string_view unlockPlayerNum = "unlockPlayerNum";  // second screen's purchases
inline constexpr std::string_view RopeCount = "RopeCount";              // the hero's ropes
inline constexpr std::string_view PTC = "PTC";                          // 1 once privacy terms accepted
// The two below read as 100 (full volume) when never written, unlike every key above.
inline constexpr std::string_view MusicVolume = "MusicVolume";      // 0..100, the music group
inline constexpr std::string_view EffectsVolume = "EffectsVolume";  // 0..100, every other sound
}  // namespace keys
