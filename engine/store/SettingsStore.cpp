#include "engine/store/SettingsStore.h"

#include <atomic>

#include "engine/store/MemorySettingsStore.h"

namespace engine {
namespace {

MemorySettingsStore& standIn() {
  static MemorySettingsStore store;
  return store;
}

std::atomic<SettingsStore*> installed{nullptr};

}  // namespace

SettingsStore& settings() {
  SettingsStore* store = installed.load(std::memory_order_acquire);
  return store ? *store : standIn();
}

void setSettings(SettingsStore* store) { installed.store(store, std::memory_order_release); }

}  // namespace engine
