#include "engine/store/SettingsStore.h"

#include <atomic>

#include "engine/core/Runtime.h"
#include "engine/store/MemorySettingsStore.h"

namespace engine {
namespace {

// The runtime's store: the one installed, or a memory-only stand-in that dies with the runtime.
struct SettingsSlot {
  MemorySettingsStore standIn;
  std::atomic<SettingsStore*> installed{nullptr};
};

}  // namespace

SettingsStore& settings() {
  auto& slot = Runtime::current().service<SettingsSlot>();
  SettingsStore* store = slot.installed.load(std::memory_order_acquire);
  return store ? *store : slot.standIn;
}

void setSettings(SettingsStore* store) {
  Runtime::current().service<SettingsSlot>().installed.store(store, std::memory_order_release);
}

}  // namespace engine
