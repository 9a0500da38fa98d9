#include "engine/platform/FlushingSettingsStore.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace engine {

void FlushingSettingsStore::setInt(std::string_view key, int value) {
  inner_.setInt(key, value);
  if (flush_) flush_();
}

#ifdef __EMSCRIPTEN__
namespace {
// Module.scStore keeps the copy state between calls: syncing, and whether a write came meanwhile.
// clang-format off
EM_JS(void, scWebFlushStorage, (), {
  const store = Module.scStore || (Module.scStore = {syncing: false, again: false, flushes: 0});
  if (store.syncing) {
    store.again = true;
    return;
  }
  store.syncing = true;
  FS.syncfs(false, function(err) {
    store.syncing = false;
    store.flushes++;
    if (err) console.error("settings store: copy to IndexedDB failed: " + err);
    if (store.again) {
      store.again = false;
      _scWebFlushAgain();
    }
  });
});
// clang-format on
}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void scWebFlushAgain() { scWebFlushStorage(); }

void flushBrowserStorage() { scWebFlushStorage(); }
#else
void flushBrowserStorage() {}
#endif

}  // namespace engine
