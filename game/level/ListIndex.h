#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Debug.h"

namespace level {

/// True when index names an entry of list. Otherwise writes an error line naming the owner, the
/// list and the index, and the caller leaves its step undone: a scene whose lists miss an index
/// the menu can produce shows up in the log instead of taking the game down.
template <class T>
bool hasEntry(const std::vector<T>& list, int index, std::string_view owner, std::string_view listName) {
  if (index >= 0 && static_cast<size_t>(index) < list.size()) return true;
  engine::Debug::LogError(std::string(owner) + ": " + std::string(listName) + " has no entry at index " +
                          std::to_string(index) + " (it has " + std::to_string(list.size()) + ")");
  return false;
}

}  // namespace level
