/*
 * Keeps each transform's pose relative to its parent and works out world values by recursing up
 * the parent chain. World setters convert into the parent's space and end in the local setters,
 * which store a value and then call touch to bump versions and tell listeners down the whole
 * subtree. Listeners form a linked list threaded through the ChangeListener objects themselves, so
 * whichever side is destroyed first has to unlink.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"

namespace engine {

ChangeListener::~ChangeListener() {
  if (listening_) listening_->unlisten(*this);
}

Transform::~Transform() {
  while (listeners_) unlisten(*listeners_);
}

// Runs parent first, so a listener here is called before the children's versions are bumped. The
// child list must not change during the walk.
void Transform::touch() {
  ++version_;
  if (listeners_) notifyListeners();
  for (Transform* c : children_) c->touch();
}

void Transform::listen(ChangeListener& listener) {
  if (listener.listening_ == this) return;
  // A listener has one next link, so it must leave its old list before that link is overwritten.
  if (listener.listening_) listener.listening_->unlisten(listener);
  listener.nextListener_ = listeners_;
  listener.listening_ = this;
  listeners_ = &listener;
}

void Transform::unlisten(ChangeListener& listener) {
  if (listener.listening_ != this) return;
  // link addresses the pointer that leads to the current node, so removing the head needs no
  // special case.
  for (ChangeListener** link = &listeners_; *link; link = &(*link)->nextListener_)
    if (*link == &listener) {
      *link = listener.nextListener_;
      break;
    }
  listener.nextListener_ = nullptr;
  listener.listening_ = nullptr;
}

void Transform::notifyListeners() {
  // The next link is read after the call, so objectChanged must not unlisten its own listener.
  for (ChangeListener* l = listeners_; l; l = l->nextListener_) l->objectChanged();
}

void Transform::setLocalPosition(Vector3 p) {
  localPosition_ = p;
  touch();
}

void Transform::setLocalRotation(Quaternion q) {
  localRotation_ = q.normalized();
  touch();
}

void Transform::setLocalScale(Vector3 s) {
  localScale_ = s;
  touch();
}

// With an unrotated parent at (10,0,0) and scale 2, world (14,0,0) is stored as (2,0,0).
void Transform::setPosition(Vector3 p) { setLocalPosition(parent_ ? parent_->inverseTransformPoint(p) : p); }

void Transform::setRotation(Quaternion q) { setLocalRotation(parent_ ? parent_->rotation().inverse() * q : q); }

void Transform::lookAt(Vector3 target, Vector3 worldUp) {
  Vector3 dir = target - position();
  // Closer than about 1e-6 units there is no usable direction, so the rotation stays as it was.
  if (dir.sqrMagnitude() < 1e-12f) return;
  setRotation(Quaternion::lookRotation(dir, worldUp));
}

void Transform::translate(Vector3 delta, bool worldSpace) {
  // A local delta is turned by the rotation but not scaled.
  setPosition(position() + (worldSpace ? delta : rotation() * delta));
}

void Transform::rotate(Vector3 eulerDeg, bool worldSpace) {
  Quaternion r = Quaternion::euler(eulerDeg);
  // Multiplying on the left turns about the world axes, on the right about the object's own.
  if (worldSpace)
    setRotation(r * rotation());
  else
    setLocalRotation(localRotation_ * r);
}

void Transform::rotateAround(Vector3 point, Vector3 axis, float deg) {
  Quaternion q = Quaternion::angleAxis(deg, axis);
  setPosition(point + q * (position() - point));
  setRotation(q * rotation());
}

Vector3 Transform::transformPoint(Vector3 local) const {
  Vector3 p = localRotation_ * Vector3::scale(localScale_, local) + localPosition_;
  return parent_ ? parent_->transformPoint(p) : p;
}

Vector3 Transform::inverseTransformPoint(Vector3 world) const {
  Vector3 p = parent_ ? parent_->inverseTransformPoint(world) : world;
  Vector3 unrotated = localRotation_.inverse() * (p - localPosition_);
  // An axis with zero scale gives 0 instead of a division by zero.
  auto safeDiv = [](float a, float b) { return std::fabs(b) > 1e-12f ? a / b : 0.0f; };
  return {safeDiv(unrotated.x, localScale_.x), safeDiv(unrotated.y, localScale_.y),
          safeDiv(unrotated.z, localScale_.z)};
}

Matrix4 Transform::localToWorldMatrix() const {
  Matrix4 local = Matrix4::trs(localPosition_, localRotation_, localScale_);
  return parent_ ? parent_->localToWorldMatrix() * local : local;
}

void Transform::detachFromParent() {
  if (!parent_) return;
  auto& siblings = parent_->children_;
  siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  parent_ = nullptr;
}

void Transform::setParent(Transform* newParent, bool worldPositionStays) {
  if (newParent == parent_) return;
  // Starts at newParent itself, so parenting to itself is refused too, before anything has
  // changed.
  for (Transform* p = newParent; p; p = p->parent_) {
    if (p == this) {
      Debug::LogError("Transform: cannot parent '" + owner_->name() + "' under its own child");
      return;
    }
  }
  // World values and activity must be read while the old parent is still linked.
  Vector3 pos = position();
  Quaternion rot = rotation();
  Vector3 scale = lossyScale();
  bool wasActive = owner_->activeInHierarchy();
  detachFromParent();
  parent_ = newParent;
  if (newParent) newParent->children_.push_back(this);
  if (worldPositionStays) {
    localPosition_ = parent_ ? parent_->inverseTransformPoint(pos) : pos;
    localRotation_ = parent_ ? (parent_->rotation().inverse() * rot).normalized() : rot;
    // A world scale of 6 under a parent of world scale 2 becomes local 3.
    Vector3 ps = parent_ ? parent_->lossyScale() : Vector3::one();
    auto safeDiv = [](float a, float b) { return std::fabs(b) > 1e-12f ? a / b : 0.0f; };
    localScale_ = {safeDiv(scale.x, ps.x), safeDiv(scale.y, ps.y), safeDiv(scale.z, ps.z)};
  }
  // The fields were written directly, so this one touch covers the whole move.
  touch();
  owner_->hierarchyActivationChanged(wasActive);
}

Transform& Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return *t;
}

Transform* Transform::getChild(int index) const {
  if (index < 0 || index >= childCount()) return nullptr;
  return children_[static_cast<size_t>(index)];
}

// An empty path returns this transform. Among children of the same name the first wins, with no
// going back if the rest of the path fails below it.
Transform* Transform::find(std::string_view path) const {
  const Transform* current = this;
  while (!path.empty()) {
    size_t slash = path.find('/');
    std::string_view name = path.substr(0, slash);
    const Transform* next = nullptr;
    for (Transform* c : current->children_)
      if (c->gameObject().name() == name) {
        next = c;
        break;
      }
    if (!next) return nullptr;
    current = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return const_cast<Transform*>(current);
}

// A transform counts as a child of itself.
bool Transform::isChildOf(const Transform& other) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == &other) return true;
  return false;
}

int Transform::siblingIndex() const {
  if (!parent_) return 0;
  auto& s = parent_->children_;
  return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

}  // namespace engine
