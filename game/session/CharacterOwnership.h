#pragma once

#include <array>
#include <string_view>

#include "engine/store/SettingsStore.h"
#include "game/session/SettingsKeys.h"

namespace characters {

/// The key that records the purchase of carousel character k (1 to 4); empty for 0, which is free.
inline std::string_view key(int character) {
  static constexpr std::array<std::string_view, 5> kKeys{"", keys::Player1, keys::Player2, keys::Player3,
                                                         keys::Player4};
  return character >= 0 && character < static_cast<int>(kKeys.size()) ? kKeys[static_cast<size_t>(character)]
                                                                      : std::string_view{};
}

/// Whether carousel character k (1 to 4) is locked: its purchase key does not hold 1. Character 0
/// and indices outside the carousel are never locked.
inline bool locked(int character) {
  return character >= 1 && character <= 4 && engine::settings().getInt(key(character)) != 1;
}

}  // namespace characters
