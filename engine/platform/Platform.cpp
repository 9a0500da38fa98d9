/*
 * Keeps the platform and the background listeners as services of the current Runtime. Calls made
 * under another Runtime see another platform and another list, so a listener's id only means
 * something in the Runtime that gave it.
 */
#include "engine/platform/Platform.h"

#include "engine/core/Debug.h"
#include "engine/core/Runtime.h"

namespace engine {
namespace {
// The runtime's platform: the one installed, or a headless stand-in of its own.
struct PlatformSlot {
  HeadlessPlatform standIn;
  Platform* installed = nullptr;
};

struct Listeners {
  std::vector<std::pair<int, AppState::Listener>> list;
  int nextId = 1;
};
Listeners& listeners() { return Runtime::current().service<Listeners>(); }
}  // namespace

Platform& platform() {
  auto& slot = Runtime::current().service<PlatformSlot>();
  return slot.installed ? *slot.installed : slot.standIn;
}

void setPlatform(Platform* p) { Runtime::current().service<PlatformSlot>().installed = p; }

void HeadlessPlatform::openURL(const std::string& url) {
  if (url.empty()) return;
  openedURLs.push_back(url);
  Debug::Log("Platform: open " + url);
}

int AppState::addListener(Listener l) {
  auto& ls = listeners();
  // Counts up and is not reused after a removal, so an old id cannot remove a newer listener.
  int id = ls.nextId++;
  ls.list.emplace_back(id, std::move(l));
  return id;
}

void AppState::removeListener(int id) {
  std::erase_if(listeners().list, [id](auto& e) { return e.first == id; });
}

void AppState::notify(bool paused) {
  // Iterates a copy, so a listener may add or remove listeners while being called; one removed
  // midway is still called this round.
  auto copy = listeners().list;
  for (auto& [id, fn] : copy) fn(paused);
}

}  // namespace engine
