#include "engine/platform/Platform.h"

#include "engine/core/Debug.h"

namespace engine {
namespace {
Platform* g_platform = nullptr;

struct Listeners {
  std::vector<std::pair<int, AppState::Listener>> list;
  int nextId = 1;
};
Listeners& listeners() {
  static Listeners l;
  return l;
}
}  // namespace

Platform& platform() {
  static HeadlessPlatform fallback;
  return g_platform ? *g_platform : fallback;
}

void setPlatform(Platform* p) { g_platform = p; }

void HeadlessPlatform::openURL(const std::string& url) {
  if (url.empty()) return;
  openedURLs.push_back(url);
  Debug::Log("Platform: open " + url);
}

int AppState::addListener(Listener l) {
  auto& ls = listeners();
  int id = ls.nextId++;
  ls.list.emplace_back(id, std::move(l));
  return id;
}

void AppState::removeListener(int id) {
  std::erase_if(listeners().list, [id](auto& e) { return e.first == id; });
}

void AppState::notify(bool paused) {
  auto copy = listeners().list;
  for (auto& [id, fn] : copy) fn(paused);
}

}  // namespace engine
