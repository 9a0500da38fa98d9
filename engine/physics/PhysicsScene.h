#pragma once

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "engine/physics/Physics.h"
#include "engine/physics/ShapeBuilder.h"
#include "engine/physics/TriggerTracker.h"

namespace engine {
class GameObject;
class World;
class Transform;
}  // namespace engine

namespace engine::physics_detail {

/// Frozen: a dynamic body frozen on all six axes. Nothing the simulation does can move it, so
/// Bullet carries it as a kinematic body that follows its transform: it pushes dynamic bodies as
/// a wall would, and never takes part in contact solving or islands with what cannot move either.
enum class BodyKind : uint8_t { Static, Kinematic, Dynamic, Frozen };

/// Bullet objects carry their record id in the first user index; the second says what the
/// record is (low two bits) and packs what the pair filter needs, so that it reads nothing else;
/// the third holds the owning body record (-1 for static colliders).
constexpr int kBodyObject = 1;
constexpr int kColliderObject = 2;
inline int recordKind(const btCollisionObject* o) { return o->getUserIndex2() & 3; }

/// One enabled RigidBody and its Bullet body.
struct BodyRecord {
  RigidBody* component = nullptr;
  std::unique_ptr<btRigidBody> body;
  std::unique_ptr<btCompoundShape> compound;            // only with several solid colliders
  std::vector<int> colliders;                           // every collider moving with it
  std::vector<int> solids;                              // those in its shape, in compound child order
  btTransform offset = btTransform::getIdentity();      // the Bullet body's frame in the object's
  btTransform moveTarget = btTransform::getIdentity();  // object frame asked by movePosition
  BodyKind kind = BodyKind::Dynamic;
  bool moveQueued = false;
  bool alive = false;
  uint32_t version = 0;
  int layer = 0;
  uint32_t queryLayers = 0;  // layer bits of its solid colliders
  Vector3 scale = Vector3::one();
  int listSlot = -1;     // in bodies
  int dynamicSlot = -1;  // in dynamicBodies, while dynamic
};

/// One enabled Collider: its shape and, when static or a trigger, its own collision object.
struct ColliderRecord {
  Collider* component = nullptr;
  BuiltShape built;
  std::unique_ptr<btCollisionObject> object;       // standalone: static colliders and triggers
  int body = -1;                                   // owning body record, -1 when static
  btTransform local = btTransform::getIdentity();  // in the body object's frame; the world pose when static
  const Transform* parent = nullptr;               // as last seen, to notice re-parenting
  const Transform* root = nullptr;
  Vector3 scale = Vector3::one();
  uint32_t version = 0;
  uint32_t objectIndex = 0;
  mutable uint32_t queryStamp = 0;  // last overlap query that reported it
  int layer = 0;
  int watchSlot = -1;
  bool alive = false;
  bool trigger = false;
  bool standaloneInWorld = false;
  bool excluded = false;  // refused by the simulation (logged): a broken mesh, a mesh on a body
};

/// The engine side of a PhysicsWorld: Bullet's world, the records of bodies and colliders, the
/// transform sync, trigger tracking and the queries. Records are indexed by the id components
/// keep; Bullet objects carry that id (user index) and whether it names a body or a collider.
class PhysicsScene {
 public:
  explicit PhysicsScene(World& world);
  ~PhysicsScene();
  PhysicsScene(const PhysicsScene&) = delete;
  PhysicsScene& operator=(const PhysicsScene&) = delete;

  // Stepping (PhysicsSceneSync.cpp, PhysicsScene.cpp)
  void step(float dt);
  void syncTransforms(bool forQueries);

  // Settings
  Vector3 gravity() const;
  void setGravity(Vector3 g);
  bool queriesHitTriggers() const { return queriesHitTriggers_; }
  void setQueriesHitTriggers(bool hit) { queriesHitTriggers_ = hit; }
  void ignoreLayerCollision(int a, int b, bool ignore);
  bool getIgnoreLayerCollision(int a, int b) const;
  bool layersCollide(int a, int b) const { return (layerCollides_[a] >> b) & 1u; }

  // Bodies and colliders (PhysicsSceneBodies.cpp)
  void addBody(RigidBody& rb);
  void removeBody(RigidBody& rb);
  /// Mass, drag, gravity and constraints of a body changed.
  void bodySettingsChanged(RigidBody& rb);
  void bodyKindChanged(RigidBody& rb);
  void queueMove(RigidBody& rb, const Vector3* position, const Quaternion* rotation);
  btRigidBody* bulletBody(const RigidBody& rb);
  /// The Bullet body's frame in the object's frame (its centre of mass).
  btTransform bodyOffset(const RigidBody& rb) const;
  /// Bullet's world itself, for actions that step with it (vehicles).
  btDiscreteDynamicsWorld& dynamicsWorld() { return *dynamics_; }
  /// The object's pose as the simulation has it.
  btTransform objectPose(const RigidBody& rb);
  void addCollider(Collider& c);
  void removeCollider(Collider& c);
  /// Shape, centre or trigger flag of a collider changed.
  void colliderChanged(Collider& c);
  RigidBody* attachedBody(const Collider& c) const;

  // Queries (PhysicsSceneQueries.cpp)
  bool raycast(Vector3 origin, Vector3 direction, RaycastHit* hit, float maxDistance, int layerMask,
               QueryTriggerInteraction triggers) const;
  size_t raycastAll(Vector3 origin, Vector3 direction, std::vector<RaycastHit>& out, float maxDistance, int layerMask,
                    QueryTriggerInteraction triggers) const;
  bool sphereCast(Vector3 origin, float radius, Vector3 direction, RaycastHit& hit, float maxDistance, int layerMask,
                  QueryTriggerInteraction triggers) const;
  size_t overlapSphere(Vector3 center, float radius, std::vector<Collider*>& out, int layerMask,
                       QueryTriggerInteraction triggers) const;

  /// The collider a Bullet object stands for at a compound child index (-1 when none).
  int colliderAt(const btCollisionObject* object, int childIndex) const;
  /// Whether a query with this mask and trigger choice may hit the object at all.
  bool queryMayHit(const btCollisionObject* object, uint32_t layerMask, bool hitTriggers) const;
  /// Whether a query may report this collider.
  bool queryAccepts(int collider, uint32_t layerMask, bool hitTriggers) const;
  /// Broadphase filter: whether two Bullet objects may ever touch.
  bool shouldPair(const btCollisionObject* a, const btCollisionObject* b) const;

  size_t bodyCount() const { return bodies.size(); }
  size_t colliderCount() const { return liveColliders_; }
  size_t triggerContactCount() const { return triggers_.contactCount(); }

  // The tables, read by the sync and query code.
  std::vector<BodyRecord> bodyRecords;
  std::vector<ColliderRecord> colliderRecords;
  std::vector<int> bodies;         // live body ids
  std::vector<int> dynamicBodies;  // live dynamic body ids
  /// A collider that watches its own transform (static, or on a child of its body's object);
  /// kept compact because the list is walked every step.
  struct Watch {
    const GameObject* object;
    uint32_t version;
    int layer;
    int collider;
  };
  std::vector<Watch> watched;

 private:
  struct Filter;
  struct Dispatcher;
  static void nearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info);
  bool touchSpheres(const btCollisionObject* a, const btCollisionObject* b, bool processed);
  struct ObjectInfo {
    int body;  // owning body record, -1 static
    BodyKind kind;
    bool trigger;
    int layer;
  };
  ObjectInfo infoOf(const btCollisionObject* o) const;
  void tag(btCollisionObject& o, int recordType, int body, BodyKind kind, bool trigger, int layer);
  void tagBody(BodyRecord& b);
  void tagStandalone(ColliderRecord& c);

  // PhysicsSceneBodies.cpp
  int allocBody();
  int allocCollider();
  int nearestBody(const Collider& c) const;
  void attachCollider(int id);
  void detachCollider(int id, bool rebuildBody);
  void placeStandalone(int id, const btTransform& objectPose);
  void rebuildBodyShape(int bodyId);
  void buildCompound(BodyRecord& b, btVector3& inertia);
  void applyBodySettings(BodyRecord& b);
  void applyMass(BodyRecord& b, const btVector3& inertia);
  static BodyKind kindOf(const RigidBody& rb);
  void refreshBodyProxies(BodyRecord& b);
  void recomputeQueryLayers(BodyRecord& b);
  bool rebuildShape(ColliderRecord& c);
  btTransform colliderWorldPose(const ColliderRecord& c) const;
  void watch(int id);
  void unwatch(int id);
  void reattach(int id);

  // PhysicsSceneSync.cpp
  void syncBody(int id, bool forQueries);
  void syncWatched(int id, bool forQueries);
  void teleportBody(BodyRecord& b, const btTransform& objectPose, bool sweep);
  void placeAttached(BodyRecord& b, const btTransform& objectPose, bool forQueries);
  void applyQueuedMoves();
  void writeBack();
  void writePose(BodyRecord& b, const btTransform& objectPose);
  void refreshDamping(float dt);
  void processReattach();
  void detectTriggers();
  void dispatchTriggers();
  void deliver(ObjectHandle self, ObjectHandle other, bool enter);

  World& world_;
  std::unique_ptr<btDefaultCollisionConfiguration> config_;
  std::unique_ptr<btCollisionDispatcher> dispatcher_;
  std::unique_ptr<btDbvtBroadphase> broadphase_;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
  std::unique_ptr<btDiscreteDynamicsWorld> dynamics_;
  std::unique_ptr<Filter> filter_;
  btEmptyShape emptyShape_;

  std::vector<int> freeBodies_;
  std::vector<int> freeColliders_;
  std::vector<int> movedBodies_;  // bodies with a queued movePosition/moveRotation
  struct Reattach {
    int collider;
    bool newShape;
  };
  std::vector<Reattach> reattach_;  // found while walking the watch lists, done after
  size_t liveColliders_ = 0;
  uint32_t layerCollides_[32];
  bool queriesHitTriggers_ = true;
  float dampingDt_ = 0.02f;
  mutable uint32_t queryStamp_ = 0;

  TriggerTracker triggers_;
  std::vector<TriggerTracker::Event> stepEvents_;
  struct PendingEvent {
    bool enter;
    ObjectHandle a, b;
  };
  std::vector<PendingEvent> pending_;
  std::vector<PendingEvent> dispatching_;
};

}  // namespace engine::physics_detail
