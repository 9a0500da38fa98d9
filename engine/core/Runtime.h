#pragma once

#include <cassert>
#include <cstddef>
#include <memory>
#include <vector>

#include "engine/core/ObjectTable.h"

namespace engine {

class World;

namespace detail {
/// The current runtime's newest world (World::current() reads it on every Time call).
extern World* g_currentWorld;
size_t newServiceId();
/// A dense id per service type, handed out on first use: a service look-up is a vector index.
template <class T>
size_t serviceId() {
  static const size_t id = newServiceId();
  return id;
}
}  // namespace detail

/// One launch of the game. Owns the state a launch has: the object table every Ref
/// resolves through, the stack of current worlds, and the services (settings, platform, audio
/// output, app config, main-thread queue, and what the layers above register), each created on
/// first use and destroyed in reverse order of creation. The executable makes one; every test fixture that
/// wants a fresh launch makes its own. While it lives it is current(); the static facades
/// (settings(), platform(), X::instance()) read through it.
class Runtime {
 public:
  /// Becomes current (the runtime before it comes back when this one ends) and sets every
  /// declared LaunchValue back to its launch value.
  Runtime();
  /// Tears the services down newest first. Worlds and objects must be gone by now.
  ~Runtime();
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  /// The runtime created last and still alive; with none, a process-wide default one, so tools
  /// and code that never made a runtime behave as before. Main thread only: worker threads keep
  /// the service references they were handed when they started.
  static Runtime& current();

  /// The service of type T, built with T() on first use. A service that needs another during its
  /// own teardown asks for it in its constructor, so the other one is built first and ends last.
  template <class T>
  T& service() {
    if (T* s = find<T>()) return *s;
    return adopt(std::unique_ptr<T>(new T()));
  }
  /// The service of type T if it was created, else nullptr (teardown paths ask this way).
  template <class T>
  T* find() const {
    size_t id = detail::serviceId<T>();
    return id < byId_.size() ? static_cast<T*>(byId_[id]) : nullptr;
  }
  /// Takes ownership of service as the T of this runtime (a platform or a test installing its own
  /// before first use). Asserts when a T exists already: swap through the service's own setter.
  template <class T>
  T& adopt(std::unique_ptr<T> service) {
    size_t id = detail::serviceId<T>();
    assert(!find<T>() && "Runtime::adopt: this service exists already; adopt it before its first use");
    T* raw = service.release();
    if (byId_.size() <= id) byId_.resize(id + 1, nullptr);
    byId_[id] = raw;
    owned_.push_back({id, raw, [](void* p) { delete static_cast<T*>(p); }});
    return *raw;
  }

  // Worlds ----------------------------------------------------------------------------------
  /// The newest world of this runtime still alive, whatever order older ones were destroyed in.
  World* currentWorld() const { return worlds_.empty() ? nullptr : worlds_.back(); }
  /// Called by World's constructor and destructor.
  void worldCreated(World& world);
  void worldDestroyed(World& world);

  ObjectTable& objects() { return objects_; }

 private:
  struct DefaultTag {};
  explicit Runtime(DefaultTag);
  void install();
  void uninstall();

  struct Owned {
    size_t id;
    void* service;
    void (*destroy)(void*);
  };
  ObjectTable objects_;
  std::vector<World*> worlds_;
  std::vector<void*> byId_;
  std::vector<Owned> owned_;
  Runtime* previous_ = nullptr;
};

}  // namespace engine
