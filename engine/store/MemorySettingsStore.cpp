/*
 * Keeps settings in a hash map, where reads and updates of existing keys need no new string.
 */
#include "engine/store/MemorySettingsStore.h"

#include <algorithm>

namespace engine {

int MemorySettingsStore::getInt(std::string_view key, int fallback) const {
  auto it = values_.find(key);
  return it == values_.end() ? fallback : it->second;
}

void MemorySettingsStore::setInt(std::string_view key, int value) {
  // Looking first means a std::string is built only for a new key.
  auto it = values_.find(key);
  if (it != values_.end())
    it->second = value;
  else
    values_.emplace(std::string(key), value);
}

bool MemorySettingsStore::hasKey(std::string_view key) const { return values_.contains(key); }

std::vector<std::pair<std::string, int>> MemorySettingsStore::all() const {
  std::vector<std::pair<std::string, int>> entries(values_.begin(), values_.end());
  // The map has no order; keys are unique, so comparing pairs sorts by key alone.
  std::sort(entries.begin(), entries.end());
  return entries;
}

}  // namespace engine
