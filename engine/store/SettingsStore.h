#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

/// The persistent key-value settings store. The game keeps only integers in it.
class SettingsStore {
 public:
  virtual ~SettingsStore() = default;
  /// The stored integer, or fallback when the key was never written.
  virtual int getInt(std::string_view key, int fallback = 0) const = 0;
  /// Stores value under key; durable once it returns (survives the process being killed).
  /// A failed write logs an error line naming the key and keeps the in-memory value.
  virtual void setInt(std::string_view key, int value) = 0;
  virtual bool hasKey(std::string_view key) const = 0;
  /// Every key and value, sorted by key.
  virtual std::vector<std::pair<std::string, int>> all() const = 0;
};

/// The current Runtime's store. Never null: a memory-only store (one per Runtime) stands in until set.
SettingsStore& settings();
/// Installs the current Runtime's store (not owned); nullptr goes back to the memory-only stand-in.
void setSettings(SettingsStore* store);

}  // namespace engine
