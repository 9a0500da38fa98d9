#pragma once

#include <type_traits>

#include "engine/core/Object.h"

namespace engine {

/// A weak reference to a game object or component: reads as empty once its target is destroyed.
/// This is how a missing scene reference leaves a step undone: `if (auto* p = panel.get())`.
template <class T>
class Ref {
 public:
  using element_type = T;

  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) : handle_(target ? static_cast<const Object*>(target)->handle() : ObjectHandle{}), ptr_(target) {}
  Ref(T& target) : Ref(&target) {}
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) : Ref(other.get()) {}

  /// The target, or nullptr when empty or destroyed.
  T* get() const { return Object::resolve(handle_) ? ptr_ : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  ObjectHandle handle() const { return handle_; }
  void reset() { *this = Ref(); }

  template <class U>
  bool operator==(const Ref<U>& o) const { return static_cast<const void*>(get()) == static_cast<const void*>(o.get()); }
  bool operator==(const T* p) const { return get() == p; }

 private:
  ObjectHandle handle_;
  T* ptr_ = nullptr;
};

}  // namespace engine
