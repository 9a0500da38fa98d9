#pragma once

#include <string>
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {

class Collider;
struct TypeInfo;

/// A piece of an object's behaviour or data. Engine components derive from this directly; the
/// game's components derive from Behaviour, which the world calls every frame.
class Component : public Object {
 public:
  ~Component() override = default;

  GameObject& gameObject() const { return *gameObject_; }
  Transform& transform() const { return gameObject_->transform(); }
  const std::string& name() const { return gameObject_->name(); }
  const std::string& tag() const { return gameObject_->tag(); }
  bool compareTag(std::string_view t) const { return gameObject_->compareTag(t); }
  /// The registered type, or nullptr for a type that never registered.
  const TypeInfo* typeInfo() const { return typeInfo_; }
  std::string_view typeName() const;

  bool enabled() const { return enabled_; }
  /// Enables or disables; OnEnable/OnDisable run when the object is active.
  void setEnabled(bool enabled);
  /// Enabled, on an active object, awake and not being destroyed.
  bool isActiveAndEnabled() const {
    return enabled_ && awoken_ && gameObject_->activeInHierarchy() && !gameObject_->isDestroying() && !destroying_;
  }

  template <class T>
  T* getComponent() const { return gameObject_->getComponent<T>(); }

  // The engine's moments. Every component gets these.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

 private:
  friend class GameObject;
  friend class World;
  GameObject* gameObject_ = nullptr;
  const TypeInfo* typeInfo_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool enableSent_ = false;  // OnEnable ran without a matching OnDisable yet
  bool destroying_ = false;
};

/// A component the world drives: the frame's moments, delayed calls by name and routines.
class Behaviour : public Component {
 public:
  ~Behaviour() override = default;

  virtual void Start() {}
  virtual void FixedUpdate() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnGUI() {}
  virtual void OnTriggerEnter(Collider& other) {}
  virtual void OnTriggerExit(Collider& other) {}
  virtual void OnApplicationPause(bool paused) {}
  /// A renderer on this object came into (or left) some camera's view.
  virtual void OnBecameVisible() {}
  virtual void OnBecameInvisible() {}

  /// Calls the registered method `method` of this component after `delay` seconds of game time.
  /// An unknown name logs an error and schedules nothing.
  void Invoke(std::string_view method, float delay);
  /// True while a delayed call of `method` (any, when empty) is pending.
  bool IsInvoking(std::string_view method = {}) const;
  /// Cancels pending delayed calls of `method` (all, when empty).
  void CancelInvoke(std::string_view method = {});

  /// Runs the routine now up to its first wait; the world resumes it after each wait. Refused
  /// (logged, returns an empty handle) when the object is inactive.
  RoutineHandle StartCoroutine(Routine routine);
  /// Starts the routine registered under `method` (TypeBuilder::method on a Routine-returning
  /// member); an unknown name logs an error and starts nothing.
  RoutineHandle StartCoroutine(std::string_view method);
  void StopCoroutine(RoutineHandle handle);
  void StopAllCoroutines();

  bool started() const { return started_; }

 private:
  friend class World;
  bool started_ = false;
  int activeSlot_ = -1;  // position in the world's list of running behaviours
};

}  // namespace engine
