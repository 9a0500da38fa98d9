/*
 * Drives object lifecycles, timed calls and coroutines from one frame function, runFrame, which
 * sets the clock and then calls each phase in a fixed order. Objects, the running list and the tag
 * index each store the entry's slot in the entry itself, so whatever moves an entry must rewrite
 * its slot. Game callbacks can add, disable or destroy almost anything mid-walk, so loops go by
 * index, removals leave holes or set flags, and queued work refers to its targets by handle.
 * Cleanup waits for a point after the walk: compactRunning, the erase in runRoutines, or
 * endOfFrame, which frees what destroy() only marked.
 */
#include "engine/core/World.h"

#include <algorithm>
#include <cassert>

#include "engine/core/Debug.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/Reflection.h"
#include "engine/core/Runtime.h"

namespace engine {

namespace {
// Absorbs rounding when summed time is compared with a due time: ten additions of 0.1 in double
// precision end just under 1.0, and without this slack a one-second wait would last a frame
// longer.
constexpr double kTimeEpsilon = 1e-9;
// A long stall (a debugger, a slow load) must not make physics catch up for seconds.
constexpr double kMaxFixedCatchUp = 0.1;
}  // namespace

struct World::DelayedCall {
  ObjectHandle target;
  // Dereferenced only after target is found alive, as this pointer says nothing about whether the
  // behaviour still exists.
  Behaviour* behaviour;
  const MethodInfo* method;  // nullptr once cancelled
  double due;
  uint64_t sequence;
};

struct World::DelayedDestroy {
  ObjectHandle target;
  double due;
};

// One started coroutine. The struct has no destructor that frees the coroutine frame, so whoever
// erases an entry must call handle.destroy() first.
struct World::RunningRoutine {
  uint64_t id;
  ObjectHandle owner;
  coro::coroutine_handle<Routine::promise_type> handle;
  int64_t suspendedFrame = 0;
  // Measured on the scaled or the real clock, depending on the wait kind, and read only for those
  // two kinds.
  double until = 0;
  bool cancelled = false;
  bool done = false;
  bool executing = false;
};

World::World() : runtime_(&Runtime::current()) { runtime_->worldCreated(*this); }

World::~World() {
  // Objects go first: their components leave the services (physics, navigation) they joined.
  while (!objects_.empty()) {
    // Climbs from the last object to its root so that a whole hierarchy goes at once. The outer
    // loop checks the list again each time, so objects created by an OnDestroy are destroyed too.
    GameObject* root = objects_.back().get();
    while (root->transform().parent()) root = &root->transform().parent()->gameObject();
    destroyImmediate(*root);
  }
  for (auto& r : routines_)
    if (r->handle) r->handle.destroy();
  routines_.clear();
  // These are plain pointers into systems_, so they are dropped before the owners are popped,
  // newest first.
  services_.clear();
  while (!systems_.empty()) systems_.pop_back();
  runtime_->worldDestroyed(*this);
}

World* World::current() { return detail::g_currentWorld; }

// --- Objects -------------------------------------------------------------------------------

GameObject& World::newObject(std::string name, bool live) {
  auto go = std::make_unique<GameObject>(*this, std::move(name));
  go->live_ = live;
  // Index into objects_, which lets destroyImmediate remove the object without a search. It must
  // be updated whenever the entry moves.
  go->worldSlot_ = objects_.size();
  objects_.push_back(std::move(go));
  GameObject& ref = *objects_.back();
  if (live) activate(ref);
  return ref;
}

GameObject& World::createObject(std::string name) { return newObject(std::move(name), true); }

GameObject& World::createDormant(std::string name) { return newObject(std::move(name), false); }

void World::wake(GameObject& root) {
  std::vector<GameObject*> tree;
  collectTree(root, tree);
  // The whole tree is marked live before any Awake runs. Otherwise a component that an early Awake
  // adds to a later object would be passed over by componentAttached.
  for (GameObject* go : tree) go->live_ = true;
  // Activation walks children itself, so start from the topmost object of each active run.
  for (GameObject* go : tree) {
    if (!Object::alive(go->handle()) || !go->activeInHierarchy_) continue;
    Transform* p = go->transform().parent();
    bool parentAwakeAndActive = p && go != &root && p->gameObject().activeInHierarchy_;
    if (!parentAwakeAndActive) activate(*go);
  }
}

void World::collectTree(GameObject& go, std::vector<GameObject*>& out) {
  out.push_back(&go);
  for (Transform* c : go.transform().children()) collectTree(c->gameObject(), out);
}

// Sends whatever Awake and OnEnable calls are still owed in this subtree. The awoken_ and
// enableSent_ flags make it repeatable: an object activated a second time gets OnEnable but not
// another Awake.
void World::activate(GameObject& go) {
  if (!go.activeInHierarchy_ || !go.live_) return;
  indexTag(go);
  // Index loop: Awake may add components to this very object.
  for (size_t i = 0; i < go.components_.size(); ++i) {
    // An Awake or OnEnable just run may have deactivated this object, in which case the rest waits
    // for the next activation.
    if (!go.activeInHierarchy_) return;
    Component& c = *go.components_[i];
    if (!c.awoken_) {
      // Set before the call, so that if Awake leads back here it is not run twice.
      c.awoken_ = true;
      c.Awake();
    }
    // Flags are read again after Awake, which may have disabled the component, or toggled it and
    // so already sent OnEnable through setEnabled.
    if (c.enabled_ && !c.enableSent_ && go.activeInHierarchy_ && !c.destroying_) componentEnabled(c);
  }
  auto children = go.transform().children();
  for (Transform* child : children)
    if (Object::alive(child->gameObject().handle())) activate(child->gameObject());
}

void World::deactivate(GameObject& go, bool destroying) {
  unindexTag(go);
  for (auto& c : go.components_)
    if (auto* b = dynamic_cast<Behaviour*>(c.get())) stopRoutines(*b);
  for (size_t i = 0; i < go.components_.size(); ++i) {
    Component& c = *go.components_[i];
    if (c.enableSent_) componentDisabled(c);
  }
  auto children = go.transform().children();
  for (Transform* child : children) {
    GameObject& cg = child->gameObject();
    // Outside destruction, only children that are now inactive are visited. One that was inactive
    // before passes through without callbacks, since its enableSent_ flags are already false.
    if (destroying || !cg.activeInHierarchy_) deactivate(cg, destroying);
  }
}

void World::componentAttached(Component& c) {
  GameObject& go = c.gameObject();
  // On a dormant or inactive object nothing is sent now; activate() finds awoken_ still false
  // later and catches up.
  if (!go.live_ || !go.activeInHierarchy_) return;
  c.awoken_ = true;
  c.Awake();
  if (c.enabled_ && !c.enableSent_ && go.activeInHierarchy_) componentEnabled(c);
}

void World::componentEnabled(Component& c) {
  c.enableSent_ = true;
  if (auto* b = dynamic_cast<Behaviour*>(&c)) {
    if (!c.gameObject().destroying_) addRunning(*b);
    // A behaviour toggled off and on before its Start is queued twice; runStarts skips the second
    // entry because started_ is set by then.
    if (!b->started_) pendingStart_.push_back(b->handle());
  }
  c.OnEnable();
}

void World::componentDisabled(Component& c) {
  c.enableSent_ = false;
  if (auto* b = dynamic_cast<Behaviour*>(&c)) removeRunning(*b);
  c.OnDisable();
}

void Component::setEnabled(bool enabled) {
  if (enabled == enabled_) return;
  // The wish is stored even when no callback can be sent yet, and activate() reads it once the
  // object becomes live and active.
  enabled_ = enabled;
  GameObject& go = *gameObject_;
  if (!go.live_ || !go.activeInHierarchy_ || !awoken_) return;
  if (enabled && !enableSent_)
    go.world().componentEnabled(*this);
  else if (!enabled && enableSent_)
    go.world().componentDisabled(*this);
}

std::string_view Component::typeName() const { return typeInfo_ ? std::string_view(typeInfo_->name) : "Component"; }

void World::addRunning(Behaviour& b) {
  if (b.activeSlot_ >= 0) return;
  // A slot of -1 means not in the list; otherwise running_[activeSlot_] is this behaviour.
  b.activeSlot_ = static_cast<int>(running_.size());
  running_.push_back(&b);
}

void World::removeRunning(Behaviour& b) {
  if (b.activeSlot_ < 0) return;
  // The entry is blanked rather than erased, because forEachRunning may be partway through the
  // list and erasing would shift behaviours past its index.
  running_[static_cast<size_t>(b.activeSlot_)] = nullptr;
  b.activeSlot_ = -1;
  runningHasHoles_ = true;
}

// Closes the holes while keeping the order of the rest, and rewrites each slot. It must not run in
// the middle of a walk over running_.
void World::compactRunning() {
  if (!runningHasHoles_) return;
  size_t out = 0;
  for (Behaviour* b : running_) {
    if (!b) continue;
    b->activeSlot_ = static_cast<int>(out);
    running_[out++] = b;
  }
  running_.resize(out);
  runningHasHoles_ = false;
}

template <class Fn>
void World::forEachRunning(Fn fn) {
  // Behaviours switched on during the walk wait for the next phase; switched-off ones leave holes.
  for (size_t i = 0, n = running_.size(); i < n; ++i)
    if (Behaviour* b = running_[i]) fn(*b);
  compactRunning();
}

// --- Tags ----------------------------------------------------------------------------------

void World::indexTag(GameObject& go) {
  if (go.tagSlot_ >= 0 || go.tag_ == "Untagged") return;
  auto it = tagIndex_.find(go.tag_);
  if (it == tagIndex_.end()) it = tagIndex_.emplace(go.tag_, std::vector<GameObject*>{}).first;
  go.tagSlot_ = static_cast<int>(it->second.size());
  it->second.push_back(&go);
}

// Removes by moving the last entry into the gap: taking A out of [A, B, C] leaves [C, B]. The
// bucket order therefore changes, and with it the object findWithTag returns.
void World::unindexTag(GameObject& go) {
  if (go.tagSlot_ < 0) return;
  auto& bucket = tagIndex_.find(go.tag_)->second;
  size_t slot = static_cast<size_t>(go.tagSlot_);
  bucket[slot] = bucket.back();
  bucket[slot]->tagSlot_ = static_cast<int>(slot);
  bucket.pop_back();
  // Cleared last, because when the object is itself the last entry the lines above have just
  // written its slot again.
  go.tagSlot_ = -1;
}

void World::retag(GameObject& go, std::string tag) {
  // Must come before the tag changes, since the bucket is looked up by the old tag.
  unindexTag(go);
  go.tag_ = std::move(tag);
  if (go.live_ && go.activeInHierarchy_) indexTag(go);
}

GameObject* World::findWithTag(std::string_view tag) const {
  auto& bucket = findGameObjectsWithTag(tag);
  return bucket.empty() ? nullptr : bucket.front();
}

// Returns the live bucket, not a copy: deactivating, retagging or immediately destroying a listed
// object reorders it under a caller's loop. Objects merely marked by destroy() stay listed until
// the end of the frame.
const std::vector<GameObject*>& World::findGameObjectsWithTag(std::string_view tag) const {
  static const std::vector<GameObject*> kNone;
  auto it = tagIndex_.find(tag);
  return it == tagIndex_.end() ? kNone : it->second;
}

// A plain name matches an active object at any depth. With a slash, as in "House/Door", the first
// part must name a root and the rest is resolved below it; if that fails, the search goes on to
// other roots of the same name.
GameObject* World::find(std::string_view nameOrPath) const {
  size_t slash = nameOrPath.find('/');
  std::string_view first = nameOrPath.substr(0, slash);
  for (auto& go : objects_) {
    if (!go->activeInHierarchy_ || go->name_ != first) continue;
    if (slash == std::string_view::npos) return go.get();
    if (go->transform().parent()) continue;
    Transform* t = go->transform().find(nameOrPath.substr(slash + 1));
    if (t && t->gameObject().activeInHierarchy_) return &t->gameObject();
  }
  return nullptr;
}

// --- Destruction ---------------------------------------------------------------------------

void World::markDestroying(GameObject& go) {
  go.destroying_ = true;
  // Leaving the running list here is what stops further Update calls, while the object itself
  // stays valid until the end of the frame.
  for (auto& c : go.components_)
    if (auto* b = dynamic_cast<Behaviour*>(c.get())) removeRunning(*b);
  for (Transform* child : go.transform().children()) markDestroying(child->gameObject());
}

void World::destroy(GameObject& object, float delay) {
  if (delay > 0) {
    // Game time is used, so the delay stands still at time scale 0. The handle makes the entry
    // harmless if the object is gone before then.
    delayedDestroys_.push_back({object.handle(), clock_.time + delay});
    return;
  }
  // Keeps an object from being queued twice when destroy() is called on it repeatedly.
  if (object.destroying_) return;
  markDestroying(object);
  destroyQueue_.push_back(object.handle());
}

void World::destroy(Component& component, float delay) {
  if (delay > 0) {
    delayedDestroys_.push_back({component.handle(), clock_.time + delay});
    return;
  }
  if (component.destroying_) return;
  component.destroying_ = true;
  if (auto* b = dynamic_cast<Behaviour*>(&component)) removeRunning(*b);
  destroyQueue_.push_back(component.handle());
}

// Works in three passes: OnDisable across the active tree, then OnDestroy for each object, then
// freeing. No memory goes before the last OnDestroy has run, so those callbacks can still reach
// the rest of the tree.
void World::destroyImmediate(GameObject& object) {
  if (object.live_ && object.activeInHierarchy_) {
    object.setTreeFlags(false);
    deactivate(object, true);
  }
  // Collected after OnDisable has run, as those callbacks may have changed the hierarchy.
  std::vector<GameObject*> tree;
  collectTree(object, tree);
  for (GameObject* go : tree) {
    unindexTag(*go);
    for (auto& c : go->components_) {
      if (auto* b = dynamic_cast<Behaviour*>(c.get())) {
        stopRoutines(*b);
        removeRunning(*b);
      }
      if (c->enableSent_) componentDisabled(*c);
    }
    for (auto& c : go->components_)
      if (c->awoken_) c->OnDestroy();
  }
  // Unhooks the tree from a parent that survives, which would otherwise keep a pointer to a freed
  // child.
  object.transform().detachFromParent();
  // Children before parents, so no transform is left pointing at a freed parent.
  for (auto it = tree.rbegin(); it != tree.rend(); ++it) {
    GameObject* go = *it;
    // The children were freed earlier in this reverse walk, so the pointers are dropped before the
    // object's destructor can see them.
    go->transform_.children_.clear();
    go->transform_.parent_ = nullptr;
    size_t slot = go->worldSlot_;
    assert(objects_[slot].get() == go && "world object list out of step");
    std::unique_ptr<GameObject> owned = std::move(objects_[slot]);
    if (slot + 1 != objects_.size()) {
      // Fills the gap with the last object: removing slot 1 of 4 moves the object in slot 3 to
      // slot 1 and updates its worldSlot_.
      objects_[slot] = std::move(objects_.back());
      objects_[slot]->worldSlot_ = slot;
    }
    objects_.pop_back();
    // Freed only once objects_ is consistent again, in case a destructor looks at the world.
    owned.reset();
  }
}

void World::destroyComponentNow(Component& c) {
  if (auto* b = dynamic_cast<Behaviour*>(&c)) {
    stopRoutines(*b);
    removeRunning(*b);
  }
  if (c.enableSent_) componentDisabled(c);
  if (c.awoken_) c.OnDestroy();
  GameObject& go = *c.gameObject_;
  std::erase_if(go.components_, [&c](auto& p) { return p.get() == &c; });
  go.componentsChanged();
}

void World::unloadSceneObjects() {
  // Systems are told first, while the objects they may refer to still exist.
  for (auto& s : systems_) s->sceneUnloading(*this);
  std::vector<ObjectHandle> roots;
  for (auto& go : objects_)
    if (!go->transform().parent() && !go->survivesSceneChange_) roots.push_back(go->handle());
  // Handles are resolved one at a time because an OnDestroy may already have destroyed a later
  // root, and each destruction reorders objects_.
  for (ObjectHandle h : roots)
    if (auto* go = dynamic_cast<GameObject*>(Object::resolve(h))) destroyImmediate(*go);
  destroyQueue_.clear();
}

void World::dontDestroyOnLoad(GameObject& object) {
  // The mark goes on the root, the only level unloadSceneObjects checks, so the whole hierarchy is
  // kept.
  object.transform().root().gameObject().survivesSceneChange_ = true;
}

// --- Delayed calls -------------------------------------------------------------------------

static bool laterCall(const auto& a, const auto& b) {
  // The standard heap puts the greatest element in front, so ordering by "later" brings up the
  // earliest. Calls 1, 2 and 3 due at 2.0, 1.5 and 1.5 run as 2, 3, 1: ties go in the order asked.
  return a.due != b.due ? a.due > b.due : a.sequence > b.sequence;
}

void World::invoke(Behaviour& target, const MethodInfo& method, float delay) {
  delayedCalls_.push_back(
      {target.handle(), &target, &method, clock_.time + std::max(0.0f, delay), ++lastCallSequence_});
  std::push_heap(delayedCalls_.begin(), delayedCalls_.end(), [](auto& a, auto& b) { return laterCall(a, b); });
}

bool World::isInvoking(const Behaviour& target, std::string_view method) const {
  for (auto& c : delayedCalls_)
    if (c.method && c.target == target.handle() && (method.empty() || c.method->name == method)) return true;
  return false;
}

void World::cancelInvoke(const Behaviour& target, std::string_view method) {
  // Cancelling only clears the method. The due time and sequence stay, so the heap order holds,
  // and the entry is discarded when its time comes. An empty name cancels every call of the
  // target.
  for (auto& c : delayedCalls_)
    if (c.method && c.target == target.handle() && (method.empty() || c.method->name == method)) c.method = nullptr;
}

void World::runDelayedCalls() {
  auto later = [](auto& a, auto& b) { return laterCall(a, b); };
  // Calls asked for while this runs wait for the next frame, even with no delay.
  const uint64_t lastSequence = lastCallSequence_;
  while (!delayedCalls_.empty() && delayedCalls_.front().due <= clock_.time + kTimeEpsilon &&
         delayedCalls_.front().sequence <= lastSequence) {
    // Taken off the heap before it is called, since the method may itself invoke() and regrow
    // delayedCalls_.
    std::pop_heap(delayedCalls_.begin(), delayedCalls_.end(), later);
    DelayedCall call = delayedCalls_.back();
    delayedCalls_.pop_back();
    if (call.method && Object::alive(call.target)) call.method->call(*call.behaviour, MethodArg{});
  }
}

void Behaviour::Invoke(std::string_view method, float delay) {
  const MethodInfo* m = typeInfo() ? typeInfo()->findMethod(method) : nullptr;
  if (!m || m->arg != ArgKind::None) {
    Debug::LogError("Invoke: " + std::string(typeName()) + " has no method '" + std::string(method) +
                    "' that can be called by name");
    return;
  }
  gameObject().world().invoke(*this, *m, delay);
}

bool Behaviour::IsInvoking(std::string_view method) const { return gameObject().world().isInvoking(*this, method); }

void Behaviour::CancelInvoke(std::string_view method) { gameObject().world().cancelInvoke(*this, method); }

// --- Routines ------------------------------------------------------------------------------

void Routine::promise_type::unhandled_exception() {
  try {
    // Rethrows the exception being handled so its type can be examined. Nothing escapes from here,
    // so one failing routine does not end the frame for the others.
    throw;
  } catch (const std::exception& e) {
    Debug::LogError(std::string("Routine stopped by an exception: ") + e.what());
  } catch (...) {
    Debug::LogError("Routine stopped by an unknown exception");
  }
}

RoutineHandle World::startRoutine(Behaviour& owner, Routine routine) {
  if (!routine.valid()) return {};
  if (!owner.gameObject().activeInHierarchy() || owner.gameObject().isDestroying()) {
    Debug::LogError("Routine: cannot start on '" + owner.gameObject().name() + "', the object is inactive");
    return {};
  }
  auto r = std::make_unique<RunningRoutine>();
  r->id = nextRoutineId_++;
  r->owner = owner.handle();
  // The world owns the coroutine frame from here on and destroys it in runRoutines or in its own
  // destructor.
  r->handle = routine.release();
  RunningRoutine& ref = *r;
  // Listed before it first runs, so routines started from inside it land behind it and the list
  // stays sorted by id.
  routines_.push_back(std::move(r));
  uint64_t id = ref.id;
  resume(ref);  // runs to its first wait, as callers expect
  // The handle is returned even if the routine finished without waiting; isRoutineRunning then
  // reports false for it.
  return {id};
}

void World::resume(RunningRoutine& r) {
  r.executing = true;
  // Cleared first so that only a wait reached during this resume sets it again. A routine that
  // comes back without one counts as done.
  r.handle.promise().waiting = false;
  r.handle.resume();
  r.executing = false;
  if (r.handle.done() || !r.handle.promise().waiting) {
    r.done = true;
    return;
  }
  auto& p = r.handle.promise();
  r.suspendedFrame = clock_.frameCount;
  if (p.kind == WaitKind::ScaledSeconds) r.until = clock_.time + p.amount;
  if (p.kind == WaitKind::RealSeconds) r.until = clock_.realtimeSinceStartup + p.amount;
}

void World::runRoutines() {
  // Pointers, not references into the list: a routine may start others, which grows it.
  for (size_t i = 0, n = routines_.size(); i < n; ++i) {
    RunningRoutine* r = routines_[i].get();
    if (r->done || r->cancelled) continue;
    if (!Object::alive(r->owner)) {
      r->cancelled = true;
      continue;
    }
    // A routine resumes at most once per frame: one that starts waiting during Update of frame 10
    // is passed over in that frame's walk and continues in frame 11 at the earliest.
    if (clock_.frameCount <= r->suspendedFrame) continue;
    auto& p = r->handle.promise();
    bool due = true;
    if (p.kind == WaitKind::ScaledSeconds) due = clock_.time + kTimeEpsilon >= r->until;
    if (p.kind == WaitKind::RealSeconds) due = clock_.realtimeSinceStartup + kTimeEpsilon >= r->until;
    // Position matters here: if routine 1 waits on routine 2 and that one ends in this walk,
    // routine 1 was already checked and goes on next frame. An awaited routine earlier in the list
    // releases its waiter in the same walk.
    if (p.kind == WaitKind::Routine) due = !isRoutineRunning({p.awaited});
    if (due) resume(*r);
  }
  std::erase_if(routines_, [](auto& r) {
    // A routine still on the call stack is kept for a later pass, because destroying a coroutine
    // that is not suspended is undefined behaviour.
    if (!(r->done || r->cancelled) || r->executing) return false;
    r->handle.destroy();
    return true;
  });
}

void World::stopRoutine(RoutineHandle handle) {
  for (auto& r : routines_)
    if (r->id == handle.id) r->cancelled = true;
}

void World::stopRoutines(const Behaviour& owner) {
  for (auto& r : routines_)
    if (r->owner == owner.handle()) r->cancelled = true;
}

bool World::isRoutineRunning(RoutineHandle handle) const {
  // Routines are appended as they start and ids only grow, so the list stays sorted by id
  // (finished ones are erased in place): a routine waiting on another finds it in log time.
  auto it = std::lower_bound(routines_.begin(), routines_.end(), handle.id,
                             [](const std::unique_ptr<RunningRoutine>& r, uint64_t id) { return r->id < id; });
  return it != routines_.end() && (*it)->id == handle.id && !(*it)->done && !(*it)->cancelled;
}

size_t World::runningRoutineCount() const {
  size_t n = 0;
  for (auto& r : routines_) n += (!r->done && !r->cancelled) ? 1 : 0;
  return n;
}

RoutineHandle Behaviour::StartCoroutine(Routine routine) {
  return gameObject().world().startRoutine(*this, std::move(routine));
}

RoutineHandle Behaviour::StartCoroutine(std::string_view method) {
  const MethodInfo* m = typeInfo() ? typeInfo()->findMethod(method) : nullptr;
  if (!m || m->arg != ArgKind::None) {
    Debug::LogError("StartCoroutine: " + std::string(typeName()) + " has no routine '" + std::string(method) + "'");
    return {};
  }
  // The registered call returns nothing, so the id is taken from the counter. If it stands at 7,
  // the routine started gets 7 even if it starts 8 itself; if the counter has not moved, nothing
  // started and the handle is empty.
  uint64_t before = gameObject().world().nextRoutineId_;
  m->call(*this, MethodArg{});
  return gameObject().world().nextRoutineId_ > before ? RoutineHandle{before} : RoutineHandle{};
}

void Behaviour::StopCoroutine(RoutineHandle handle) { gameObject().world().stopRoutine(handle); }

void Behaviour::StopAllCoroutines() { gameObject().world().stopRoutines(*this); }

// --- The frame -----------------------------------------------------------------------------

void World::setRealClock(std::function<double()> seconds) {
  realClock_ = std::move(seconds);
  // Chosen so real time continues without a jump: at 12 s elapsed with the new clock reading 100,
  // the start is 88, and a later reading of 101.5 gives 13.5.
  if (realClock_) realClockStart_ = realClock_() - clock_.realtimeSinceStartup;
}

void World::atEndOfFrame(std::function<void()> work) { endOfFrameWork_.push_back(std::move(work)); }

void World::runStarts() {
  // Start may switch on more behaviours; they start in the same pass.
  for (size_t i = 0; i < pendingStart_.size(); ++i) {
    auto* b = dynamic_cast<Behaviour*>(Object::resolve(pendingStart_[i]));
    // A behaviour that is inactive by now is dropped from the queue; componentEnabled queues it
    // again when it is switched back on.
    if (!b || b->started_ || !b->isActiveAndEnabled()) continue;
    b->started_ = true;
    b->Start();
  }
  pendingStart_.clear();
}

void World::runFixedSteps() {
  fixedAccumulator_ = std::min(fixedAccumulator_ + clock_.deltaTime, kMaxFixedCatchUp);
  // Read once per frame, so a change made inside FixedUpdate applies from the next frame. The step
  // > 0 test below keeps a zero step from looping forever.
  float step = clock_.fixedDeltaTime;
  while (step > 0 && fixedAccumulator_ + kTimeEpsilon >= step) {
    // The remainder carries over: with a step of 0.02, a frame of 0.05 runs two steps and leaves
    // 0.01. A frame of 0.5 is capped at 0.1 and runs five.
    fixedAccumulator_ -= step;
    clock_.inFixedStep = true;
    forEachRunning([](Behaviour& b) {
      if (b.started_) b.FixedUpdate();
    });
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->fixedStep(*this, step);
    clock_.inFixedStep = false;
  }
}

void World::runFrame(float frameSeconds) {
  frameSeconds = std::max(0.0f, frameSeconds);
  // The clock is settled before any callback, so all phases of the frame see the same time. A 0.02
  // s frame at time scale 0.5 advances time by 0.01 and unscaledTime by 0.02.
  clock_.frameCount++;
  clock_.unscaledDeltaTime = frameSeconds;
  clock_.deltaTime = frameSeconds * clock_.timeScale;
  clock_.time += clock_.deltaTime;
  clock_.unscaledTime += frameSeconds;
  clock_.realtimeSinceStartup = realClock_ ? realClock_() - realClockStart_ : clock_.unscaledTime;

  runtime_->service<MainThreadQueue>().drain();
  // Indexed because a callback may ask for a service for the first time, which appends to
  // systems_.
  for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->beginFrame(*this);
  runStarts();
  runFixedSteps();
  runStarts();
  forEachRunning([](Behaviour& b) {
    if (b.started_) b.Update();
  });
  runDelayedCalls();
  runRoutines();
  for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->afterUpdate(*this);
  forEachRunning([](Behaviour& b) {
    if (b.started_) b.LateUpdate();
  });
  for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->render(*this);
  endOfFrame();
}

void World::runGuiPass(const std::function<void()>& beforeEach) {
  forEachRunning([&beforeEach](Behaviour& b) {
    if (!b.started_) return;
    if (beforeEach) beforeEach();
    b.OnGUI();
  });
}

void World::sendApplicationPause(bool paused) {
  // Unlike the frame callbacks, this does not check started_, so a behaviour can hear of a pause
  // before its Start.
  forEachRunning([paused](Behaviour& b) { b.OnApplicationPause(paused); });
}

void World::endOfFrame() {
  for (size_t i = 0; i < delayedDestroys_.size();) {
    if (delayedDestroys_[i].due <= clock_.time + kTimeEpsilon) {
      Object* o = Object::resolve(delayedDestroys_[i].target);
      // With no delay given, destroy() marks the target and puts it in destroyQueue_, which is
      // emptied further down in this same call.
      if (auto* go = dynamic_cast<GameObject*>(o)) destroy(*go);
      if (auto* c = dynamic_cast<Component*>(o)) destroy(*c);
      // The last entry takes this place, so the index stays put and that entry is checked next.
      delayedDestroys_[i] = delayedDestroys_.back();
      delayedDestroys_.pop_back();
    } else {
      ++i;
    }
  }
  // Moved out first, so objects that an OnDestroy marks for destruction wait for the next end of
  // frame instead of growing the list being walked.
  auto queue = std::move(destroyQueue_);
  destroyQueue_.clear();
  for (ObjectHandle h : queue) {
    // Resolves to nothing if the target already went with a parent earlier in the queue.
    Object* o = Object::resolve(h);
    if (auto* go = dynamic_cast<GameObject*>(o)) destroyImmediate(*go);
    else if (auto* c = dynamic_cast<Component*>(o)) destroyComponentNow(*c);
  }
  compactRunning();
  // Work added by these callbacks likewise runs at the end of the next frame.
  auto work = std::move(endOfFrameWork_);
  endOfFrameWork_.clear();
  for (auto& w : work) w();
}

// --- Time ----------------------------------------------------------------------------------

namespace {
// What Time reads while the launch has no world: a clock of its own, so a time scale set then
// does not outlive the launch.
struct WorldlessClock {
  FrameClock clock;
};
}  // namespace

static FrameClock& currentClock() {
  World* w = World::current();
  return w ? w->clock() : Runtime::current().service<WorldlessClock>().clock;
}

float Time::deltaTime() {
  auto& c = currentClock();
  // During a fixed step callers get the step length, so code shared by Update and FixedUpdate can
  // use one call.
  return c.inFixedStep ? c.fixedDeltaTime : c.deltaTime;
}
float Time::unscaledDeltaTime() { return currentClock().unscaledDeltaTime; }
float Time::fixedDeltaTime() { return currentClock().fixedDeltaTime; }
float Time::timeScale() { return currentClock().timeScale; }
// Negative scales become 0, so game time cannot run backwards. The current frame's deltaTime is
// already computed; the new scale counts from the next frame.
void Time::setTimeScale(float scale) { currentClock().timeScale = std::max(0.0f, scale); }
float Time::time() { return static_cast<float>(currentClock().time); }
float Time::unscaledTime() { return static_cast<float>(currentClock().unscaledTime); }
float Time::realtimeSinceStartup() { return static_cast<float>(currentClock().realtimeSinceStartup); }
int64_t Time::frameCount() { return currentClock().frameCount; }

}  // namespace engine
