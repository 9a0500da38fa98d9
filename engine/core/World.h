#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/core/WorldSystem.h"

namespace engine {

struct MethodInfo;

class Runtime;

/// Owns every game object and runs each frame in this order (tests/core/FrameOrderTest.cpp holds
/// the code to it):
/// 1. work posted from other threads (MainThreadQueue), in the order posted; then platform events
///    and input (WorldSystem::beginFrame);
/// 2. Start for behaviours switched on since the last frame; then the fixed steps, one per
///    fixedDeltaTime of scaled time (none at time scale 0, at most 0.1 s of catch-up), each
///    FixedUpdate on every started behaviour then physics and its trigger callbacks
///    (WorldSystem::fixedStep); then Start for behaviours switched on during the fixed steps;
/// 3. Update;
/// 4. delayed calls whose time has come, then routines whose wait is over;
/// 5. the services that follow Update, in the order they joined the world: agents, animators,
///    particles, audio (WorldSystem::afterUpdate);
/// 6. LateUpdate;
/// 7. render and OnGUI (WorldSystem::render; nothing draws headless);
/// 8. end of frame: destroy what was marked (and delayed destroys now due), then end-of-frame
///    work such as a scene switch.
/// FixedUpdate, Update, LateUpdate and OnGUI go to started behaviours only: one switched on in the
/// middle of a frame gets Awake and OnEnable at once and its Start at the next Start of step 2. A
/// behaviour marked for destruction gets no further calls before OnDisable and OnDestroy in step 8.
class World {
 public:
  World();
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  /// The world the game's static helpers talk to: the newest one of the current Runtime still
  /// alive, whatever order the others were destroyed in.
  static World* current();

  // Objects ------------------------------------------------------------------------------
  /// A new active root object, awake at once (its components get Awake/OnEnable as added).
  GameObject& createObject(std::string name = "GameObject");
  /// A new object whose lifecycle calls wait for wake(): loaders fill fields first.
  GameObject& createDormant(std::string name);
  /// Brings a dormant hierarchy to life: Awake then OnEnable, component by component.
  void wake(GameObject& root);
  /// Destroys at end of frame, or after delay seconds of game time.
  void destroy(GameObject& object, float delay = 0);
  void destroy(Component& component, float delay = 0);
  /// Destroys now: OnDisable, OnDestroy, and every Ref to it reads empty.
  void destroyImmediate(GameObject& object);
  size_t objectCount() const { return objects_.size(); }
  /// Every live object, active or not, in no promised order.
  const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }

  // Lookups ------------------------------------------------------------------------------
  GameObject* findWithTag(std::string_view tag) const;
  const std::vector<GameObject*>& findGameObjectsWithTag(std::string_view tag) const;
  /// Number of active objects with the tag, without copying.
  size_t countWithTag(std::string_view tag) const { return findGameObjectsWithTag(tag).size(); }
  GameObject* find(std::string_view nameOrPath) const;
  template <class T>
  T* findObjectOfType(bool includeInactive = false) const {
    for (auto& go : objects_) {
      if (!includeInactive && !go->activeInHierarchy()) continue;
      if (auto* c = go->getComponent<T>()) return c;
    }
    return nullptr;
  }
  template <class T>
  std::vector<T*> findObjectsOfType(bool includeInactive = false) const {
    std::vector<T*> out;
    for (auto& go : objects_) {
      if (!includeInactive && !go->activeInHierarchy()) continue;
      for (T* c : go->getComponents<T>()) out.push_back(c);
    }
    return out;
  }

  // The frame ----------------------------------------------------------------------------
  /// Runs one frame of frameSeconds real time (game time advances by that times the time scale).
  void runFrame(float frameSeconds);
  /// Runs OnGUI on every running behaviour (the render system calls it; tests may too);
  /// beforeEach runs before each one (the GUI layer resets its matrix there).
  void runGuiPass(const std::function<void()>& beforeEach = {});
  FrameClock& clock() { return clock_; }
  const FrameClock& clock() const { return clock_; }
  /// Real time comes from this clock (seconds) when set; otherwise from the frames run.
  void setRealClock(std::function<double()> seconds);
  /// Runs at end of frame, after destruction (the scene manager switches scenes here).
  void atEndOfFrame(std::function<void()> work);
  /// Tells every running behaviour the app was paused or resumed.
  void sendApplicationPause(bool paused);

  // Delayed calls and routines -------------------------------------------------------------
  void invoke(Behaviour& target, const MethodInfo& method, float delay);
  bool isInvoking(const Behaviour& target, std::string_view method) const;
  void cancelInvoke(const Behaviour& target, std::string_view method);
  RoutineHandle startRoutine(Behaviour& owner, Routine routine);
  void stopRoutine(RoutineHandle handle);
  void stopRoutines(const Behaviour& owner);
  bool isRoutineRunning(RoutineHandle handle) const;
  size_t runningRoutineCount() const;

  // Scenes -------------------------------------------------------------------------------
  void dontDestroyOnLoad(GameObject& object);
  /// Destroys every root object not marked to survive scene changes, now.
  void unloadSceneObjects();

  // Services -----------------------------------------------------------------------------
  /// The world's service of type T, created (T(World&)) and added to the frame on first use.
  template <class T>
  T& service() {
    const size_t slot = detail::serviceId<T>();
    if (slot < services_.size() && services_[slot]) return *static_cast<T*>(services_[slot]);
    auto owned = std::make_unique<T>(*this);
    T& ref = *owned;
    if (services_.size() <= slot) services_.resize(slot + 1, nullptr);
    services_[slot] = &ref;
    systems_.push_back(std::move(owned));
    return ref;
  }
  template <class T>
  T* findService() const {
    const size_t slot = detail::serviceId<T>();
    return slot < services_.size() ? static_cast<T*>(services_[slot]) : nullptr;
  }

 private:
  friend class GameObject;
  friend class Component;
  friend class Behaviour;
  struct DelayedCall;
  struct DelayedDestroy;
  struct RunningRoutine;
  struct StringHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };

  GameObject& newObject(std::string name, bool live);
  void activate(GameObject& go);
  void deactivate(GameObject& go, bool destroying);
  void componentEnabled(Component& c);
  void componentDisabled(Component& c);
  void componentAttached(Component& c);
  void indexTag(GameObject& go);
  void unindexTag(GameObject& go);
  void retag(GameObject& go, std::string tag);
  void collectTree(GameObject& go, std::vector<GameObject*>& out);
  void markDestroying(GameObject& go);
  void addRunning(Behaviour& b);
  void removeRunning(Behaviour& b);
  void compactRunning();
  void destroyComponentNow(Component& c);

  void runStarts();
  void runFixedSteps();
  void runDelayedCalls();
  void runRoutines();
  void resume(RunningRoutine& r);
  void endOfFrame();
  template <class Fn>
  void forEachRunning(Fn fn);

  FrameClock clock_;
  std::function<double()> realClock_;
  double realClockStart_ = 0;
  double fixedAccumulator_ = 0;

  std::vector<std::unique_ptr<GameObject>> objects_;
  std::unordered_map<std::string, std::vector<GameObject*>, StringHash, std::equal_to<>> tagIndex_;
  std::vector<Behaviour*> running_;
  bool runningHasHoles_ = false;
  std::vector<ObjectHandle> pendingStart_;

  std::vector<DelayedCall> delayedCalls_;
  uint64_t lastCallSequence_ = 0;  // of the newest delayed call asked for
  std::vector<DelayedDestroy> delayedDestroys_;
  std::vector<ObjectHandle> destroyQueue_;
  std::vector<std::unique_ptr<RunningRoutine>> routines_;  // in start order, so sorted by id
  uint64_t nextRoutineId_ = 1;
  bool resumingRoutines_ = false;
  std::vector<std::function<void()>> endOfFrameWork_;

  std::vector<std::unique_ptr<WorldSystem>> systems_;
  // By each service type's id (detail::serviceId, shared with the Runtime's): components look
  // their services up every frame, so a lookup is an index, not a hash of the type's name.
  std::vector<WorldSystem*> services_;
  Runtime* runtime_;  // the one current at construction; it keeps the stack of worlds
};

}  // namespace engine
