/*
 * Runs an event's scene calls, each found by method name in its target's type info, and then its
 * code listeners, which carry rising ids so that one can be removed later.
 */
#include "engine/core/EventBinding.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/Debug.h"

namespace engine {

void EventBinding::invoke() const {
  // Copies, because a handler may load a scene or rebind this very event.
  auto callsNow = calls;
  // A listener removed by a handler still runs this time; one added waits for the next invoke.
  auto listenersNow = listeners_;
  for (auto& call : callsNow) {
    Component* target = call.target.get();
    if (!target) continue;
    const TypeInfo* type = target->typeInfo();
    const MethodInfo* method = type ? type->findMethod(call.method) : nullptr;
    if (!method) {
      Debug::LogError("Event: " + std::string(target->typeName()) + " has no method '" + call.method + "'");
      continue;
    }
    method->call(*target, call.arg);
  }
  for (auto& [id, fn] : listenersNow) fn();
}

int EventBinding::addListener(Listener listener) {
  int id = nextId_++;
  listeners_.emplace_back(id, std::move(listener));
  return id;
}

void EventBinding::removeListener(int id) {
  std::erase_if(listeners_, [id](auto& l) { return l.first == id; });
}

}  // namespace engine
