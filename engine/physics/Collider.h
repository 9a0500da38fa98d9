#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class PhysicsWorld;
class RigidBody;
template <class T>
class TypeBuilder;
namespace physics_detail {
class PhysicsScene;
}

/// The geometry of a collider in world units, with its transform's scale already applied.
struct ColliderShape {
  enum class Kind { Box, Sphere, Capsule, Mesh };
  Kind kind = Kind::Box;
  Vector3 halfExtents;  // box
  float radius = 0;     // sphere and capsule
  float height = 0;     // capsule, end to end (at least twice the radius)
  int axis = 1;         // capsule: 0 along x, 1 along y, 2 along z
  const std::vector<Vector3>* vertices = nullptr;  // mesh, in the collider's own units
  const std::vector<int>* triangles = nullptr;     // mesh, three vertex indices per triangle
  Vector3 scale = Vector3::one();                   // mesh: applied to every vertex
};

/// Base of every collider. A collider moves with the nearest enabled RigidBody on its object or
/// above it (several colliders of one body make a compound shape); without one it is static.
/// Size and offset follow the transform's lossy scale. A trigger takes no part in collisions but
/// reports OnTriggerEnter/OnTriggerExit to the behaviours of its object and of its body's object.
class Collider : public Component {
 public:
  ~Collider() override;

  bool isTrigger() const { return isTrigger_; }
  /// Switches between solid and trigger; the simulation follows at once.
  void setIsTrigger(bool trigger);
  /// Offset of the shape from the object's origin, in the object's local units.
  Vector3 center() const { return center_; }
  void setCenter(Vector3 center);
  /// The body this collider moves with, or nullptr when it is static (or not enabled).
  RigidBody* attachedRigidbody() const;
  /// The geometry for a transform of the given world scale (absolute values).
  virtual ColliderShape shape(Vector3 scale) const = 0;

  void OnEnable() override;
  void OnDisable() override;
  /// Registers the fields every collider shares (scene files: "isTrigger", "center").
  static void reflect(TypeBuilder<Collider>& t);

 protected:
  /// Subclasses call this after changing their geometry; the simulation follows at once.
  void geometryChanged();

 private:
  friend class physics_detail::PhysicsScene;
  PhysicsWorld* world_ = nullptr;
  int id_ = -1;  // record in the physics scene while enabled
  bool isTrigger_ = false;
  Vector3 center_;
};

}  // namespace engine
