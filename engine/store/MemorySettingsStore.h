#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/store/SettingsStore.h"

namespace engine {

/// A settings store that lives in memory only: the stand-in for tests, the fallback when no file
/// can be used, and the read mirror of the SQLite store.
class MemorySettingsStore final : public SettingsStore {
 public:
  int getInt(std::string_view key, int fallback = 0) const override;
  void setInt(std::string_view key, int value) override;
  bool hasKey(std::string_view key) const override;
  std::vector<std::pair<std::string, int>> all() const override;
  /// Forgets every key.
  void clear() { values_.clear(); }

 private:
  // Transparent hashing lets a lookup by string_view find the key without building a std::string;
  // several components read the store every frame.
  struct KeyHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view key) const noexcept {
      return std::hash<std::string_view>{}(key);
    }
  };

  std::unordered_map<std::string, int, KeyHash, std::equal_to<>> values_;
};

}  // namespace engine
