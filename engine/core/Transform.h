#pragma once

#include <string_view>
#include <vector>

#include "engine/core/ChangeListener.h"
#include "engine/core/Math.h"

namespace engine {

class GameObject;

/// Position, rotation and scale of a game object, local to its parent, and the object hierarchy.
/// World values are worked out on demand from the parents (hierarchies here are shallow).
class Transform {
 public:
  explicit Transform(GameObject& owner) : owner_(&owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;
  ~Transform();

  GameObject& gameObject() const { return *owner_; }

  Vector3 localPosition() const { return localPosition_; }
  void setLocalPosition(Vector3 p);
  Quaternion localRotation() const { return localRotation_; }
  void setLocalRotation(Quaternion q);
  Vector3 localScale() const { return localScale_; }
  void setLocalScale(Vector3 s);
  Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
  void setLocalEulerAngles(Vector3 e) { setLocalRotation(Quaternion::euler(e)); }

  // Inline, so that objects at the top of the hierarchy (most of them) cost a read.
  Vector3 position() const { return parent_ ? parent_->transformPoint(localPosition_) : localPosition_; }
  void setPosition(Vector3 p);
  Quaternion rotation() const { return parent_ ? parent_->rotation() * localRotation_ : localRotation_; }
  void setRotation(Quaternion q);
  Vector3 eulerAngles() const { return rotation().eulerAngles(); }
  void setEulerAngles(Vector3 e) { setRotation(Quaternion::euler(e)); }
  /// World scale, ignoring rotation skew (as engines report it for uniform-ish hierarchies).
  Vector3 lossyScale() const { return parent_ ? Vector3::scale(parent_->lossyScale(), localScale_) : localScale_; }

  Vector3 forward() const { return rotation() * Vector3::forward(); }
  Vector3 up() const { return rotation() * Vector3::up(); }
  Vector3 right() const { return rotation() * Vector3::right(); }
  void setForward(Vector3 f) { setRotation(Quaternion::lookRotation(f)); }

  /// Turns so that forward points at target, keeping up as close to worldUp as possible.
  void lookAt(Vector3 target, Vector3 worldUp = Vector3::up());
  void lookAt(const Transform& target, Vector3 worldUp = Vector3::up()) { lookAt(target.position(), worldUp); }
  void translate(Vector3 delta, bool worldSpace = false);
  void rotate(Vector3 eulerDeg, bool worldSpace = false);
  void rotateAround(Vector3 point, Vector3 axis, float deg);

  Vector3 transformPoint(Vector3 local) const;
  Vector3 inverseTransformPoint(Vector3 world) const;
  Vector3 transformDirection(Vector3 local) const { return rotation() * local; }
  Vector3 inverseTransformDirection(Vector3 world) const { return rotation().inverse() * world; }
  Matrix4 localToWorldMatrix() const;

  Transform* parent() const { return parent_; }
  /// Re-parents; with worldPositionStays the world position, rotation and scale are kept.
  /// A parent that would make a cycle is refused (logged).
  void setParent(Transform* newParent, bool worldPositionStays = true);
  Transform& root();
  int childCount() const { return static_cast<int>(children_.size()); }
  /// The child at index, or nullptr when out of range.
  Transform* getChild(int index) const;
  const std::vector<Transform*>& children() const { return children_; }
  /// A direct child by name, or a path "a/b/c" of names; nullptr when absent.
  Transform* find(std::string_view path) const;
  bool isChildOf(const Transform& other) const;
  int siblingIndex() const;

  /// Bumped whenever this transform or one of its parents moves; systems use it to sync.
  uint32_t version() const { return version_; }

  /// Tells listener of every later move of this transform or a parent, and of layer changes
  /// of its object, until unlisten. A listener hears one transform at a time.
  void listen(ChangeListener& listener);
  void unlisten(ChangeListener& listener);
  /// Tells the listeners that the object changed in some other way than moving (its layer).
  void notifyListeners();

 private:
  friend class GameObject;
  friend class World;
  void touch();
  void detachFromParent();

  GameObject* owner_;
  Vector3 localPosition_;
  Quaternion localRotation_;
  Vector3 localScale_ = Vector3::one();
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  uint32_t version_ = 0;
  ChangeListener* listeners_ = nullptr;
};

}  // namespace engine
