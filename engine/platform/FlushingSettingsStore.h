#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/store/SettingsStore.h"

namespace engine {

/// A settings store that hands every write on to another store and then calls flush, for
/// platforms whose files live in memory until copied out (a browser page's IndexedDB).
class FlushingSettingsStore : public SettingsStore {
 public:
  /// Forwards to inner (not owned, must outlive this); flush runs after each write.
  FlushingSettingsStore(SettingsStore& inner, std::function<void()> flush) : inner_(inner), flush_(std::move(flush)) {}

  int getInt(std::string_view key, int fallback = 0) const override { return inner_.getInt(key, fallback); }
  void setInt(std::string_view key, int value) override;
  bool hasKey(std::string_view key) const override { return inner_.hasKey(key); }
  std::vector<std::pair<std::string, int>> all() const override { return inner_.all(); }

 private:
  SettingsStore& inner_;
  std::function<void()> flush_;
};

/// Copies the page's data folder to IndexedDB now, or as soon as a copy in progress ends (one
/// copy at a time, the last write always included). Does nothing outside a browser.
void flushBrowserStorage();

}  // namespace engine
