#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class PhysicsWorld;
template <class T>
class TypeBuilder;
namespace physics_detail {
class PhysicsScene;
}

/// How addForce and addTorque change a body's motion.
enum class ForceMode {
  Force,          ///< newtons, over the next step: dv = F / mass * dt
  Acceleration,   ///< metres per second squared, over the next step, mass ignored: dv = a * dt
  Impulse,        ///< newton seconds, at once: dv = J / mass
  VelocityChange  ///< metres per second, at once, mass ignored: dv = v
};

/// Axes a body may not move along or turn about (world axes); the flags combine.
struct RigidbodyConstraints {
  enum : int {
    None = 0,
    FreezePositionX = 1 << 1,
    FreezePositionY = 1 << 2,
    FreezePositionZ = 1 << 3,
    FreezeRotationX = 1 << 4,
    FreezeRotationY = 1 << 5,
    FreezeRotationZ = 1 << 6,
    FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ,
    FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ,
    FreezeAll = FreezePosition | FreezeRotation,
  };
};

/// Puts its object under the physics simulation, with every collider on it and below it (down
/// to the next RigidBody). A dynamic body is moved by the simulation, which writes its pose to
/// the transform after each step; setting the transform teleports it (velocity kept). A
/// kinematic body ignores forces and gravity and follows its transform (a teleport, no velocity)
/// or movePosition/moveRotation (a swept move that pushes what it meets). A dynamic body frozen on
/// all six axes moves only with its transform (as an agent moves an enemy's): a dynamic body
/// running into it is stopped as by a body of its mass that cannot give way, and it makes no
/// contacts with other bodies that cannot move (static, kinematic, frozen). With a single collider
/// the centre of mass is the collider's centre; with several, their volume-weighted centre.
/// Values set while the body is not enabled apply when it is.
class RigidBody : public Component {
 public:
  ~RigidBody() override;

  float mass() const { return mass_; }
  /// Kilograms; values below 1e-7 are raised to it (logged).
  void setMass(float mass);
  /// Linear drag: each step the velocity loses drag x dt of itself (0 is none).
  float drag() const { return drag_; }
  void setDrag(float drag);
  float angularDrag() const { return angularDrag_; }
  void setAngularDrag(float drag);
  bool useGravity() const { return useGravity_; }
  void setUseGravity(bool use);
  bool isKinematic() const { return isKinematic_; }
  /// Switches between kinematic and dynamic at any time; velocities restart at zero.
  void setIsKinematic(bool kinematic);
  /// RigidbodyConstraints flags.
  int constraints() const { return constraints_; }
  void setConstraints(int flags);
  /// True when rotation is frozen about all three axes.
  bool freezeRotation() const;
  /// Freezes (or frees) rotation about all three axes, leaving position constraints alone.
  void setFreezeRotation(bool freeze);

  /// Metres per second (for a kinematic body, the speed of its last movePosition).
  Vector3 velocity() const;
  /// Ignored by kinematic bodies.
  void setVelocity(Vector3 velocity);
  /// Radians per second about each world axis.
  Vector3 angularVelocity() const;
  void setAngularVelocity(Vector3 velocity);
  /// Pushes the body through its centre of mass; ignored by kinematic bodies.
  void addForce(Vector3 force, ForceMode mode = ForceMode::Force);
  /// Pushes the body at a world point, which also turns it; ignored by kinematic bodies.
  void addForceAtPosition(Vector3 force, Vector3 position, ForceMode mode = ForceMode::Force);
  /// Turns the body about its centre of mass; ignored by kinematic bodies.
  void addTorque(Vector3 torque, ForceMode mode = ForceMode::Force);

  /// The object's position as the simulation has it (the transform's when not enabled).
  Vector3 position() const;
  Quaternion rotation() const;
  /// Moves the object to position during the next step: swept for a kinematic body, a teleport
  /// for a dynamic one. The transform shows it after that step.
  void movePosition(Vector3 position);
  void moveRotation(Quaternion rotation);
  /// True while the simulation has put the body to rest; any push or velocity wakes it.
  bool isSleeping() const;
  void wakeUp();

  /// Whether the body takes part in the simulation now (enabled on an active object).
  bool simulated() const { return id_ >= 0; }

  void OnEnable() override;
  void OnDisable() override;
  /// Scene fields: "mass", "drag", "angularDrag", "useGravity", "isKinematic", "constraints".
  static void reflect(TypeBuilder<RigidBody>& t);

 private:
  friend class physics_detail::PhysicsScene;
  physics_detail::PhysicsScene* scene() const;
  void settingsChanged();

  PhysicsWorld* world_ = nullptr;
  int id_ = -1;  // record in the physics scene while enabled
  float mass_ = 1;
  float drag_ = 0;
  float angularDrag_ = 0.05f;
  bool useGravity_ = true;
  bool isKinematic_ = false;
  int constraints_ = RigidbodyConstraints::None;
  Vector3 velocity_;  // kept while not enabled
  Vector3 angularVelocity_;
};

}  // namespace engine
