#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Reflection.h"
#include "engine/core/Ref.h"

namespace engine {

class Component;

/// One call a scene binds to an event: a method of a component, by name, with its argument.
struct PersistentCall {
  Ref<Component> target;
  std::string method;
  MethodArg arg;
};

/// An event such as a button's click: the calls bound in the scene, then listeners added in code.
class EventBinding {
 public:
  using Listener = std::function<void()>;

  /// Runs the scene's calls (skipping destroyed targets) and then every listener.
  void invoke() const;
  /// Adds a listener; the id removes it again.
  int addListener(Listener listener);
  void removeListener(int id);
  void removeAllListeners() { listeners_.clear(); }
  int listenerCount() const { return static_cast<int>(listeners_.size()); }

  std::vector<PersistentCall> calls;

 private:
  std::vector<std::pair<int, Listener>> listeners_;
  int nextId_ = 1;
};

}  // namespace engine
