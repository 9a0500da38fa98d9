#include "engine/core/Runtime.h"

#include <algorithm>

#include "engine/core/LaunchValue.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/World.h"

namespace engine {

namespace detail {
namespace {
// Stands in before any runtime exists, so a Ref read that early finds an empty table.
ObjectTable g_noObjects;
}  // namespace
ObjectTable* g_objects = &g_noObjects;
World* g_currentWorld = nullptr;

size_t newServiceId() {
  static size_t next = 0;
  return next++;
}
}  // namespace detail

namespace {
Runtime* g_runtime = nullptr;
}  // namespace

Runtime::Runtime() { install(); }

Runtime::Runtime(DefaultTag) { install(); }

void Runtime::install() {
  previous_ = g_runtime;
  g_runtime = this;
  detail::g_objects = &objects_;
  detail::g_currentWorld = nullptr;
  LaunchValue::resetAll();
  // Built first so it ends last: the services' worker threads post to it until they are joined.
  service<MainThreadQueue>();
}

Runtime::~Runtime() {
  assert(worlds_.empty() && "Runtime ended before its worlds: declare the Runtime before any World");
  while (!owned_.empty()) {
    // Off the list first: a destructor that builds a service (work still queued ends late) adds it
    // to the end, and the loop ends that one next.
    Owned last = owned_.back();
    owned_.pop_back();
    byId_[last.id] = nullptr;
    last.destroy(last.service);
  }
  uninstall();
}

void Runtime::uninstall() {
  if (g_runtime != this) {
    assert(false && "Runtimes must end in reverse order of creation");
    return;
  }
  g_runtime = previous_;
  detail::g_objects = previous_ ? &previous_->objects_ : &detail::g_noObjects;
  detail::g_currentWorld = previous_ ? previous_->currentWorld() : nullptr;
}

Runtime& Runtime::current() {
  if (g_runtime) return *g_runtime;
  // Lives to the end of the process, below every runtime a test or the executable makes.
  static Runtime fallback{DefaultTag{}};
  return g_runtime ? *g_runtime : fallback;
}

void Runtime::worldCreated(World& world) {
  worlds_.push_back(&world);
  if (g_runtime == this) detail::g_currentWorld = &world;
}

void Runtime::worldDestroyed(World& world) {
  auto it = std::find(worlds_.rbegin(), worlds_.rend(), &world);
  if (it != worlds_.rend()) worlds_.erase(std::next(it).base());
  if (g_runtime == this) detail::g_currentWorld = currentWorld();
}

}  // namespace engine
