#pragma once

namespace engine {

class Transform;

/// Told when an object it listens to moves (the object or one of its parents) or changes
/// layer, so a system that keeps copies of what stands still learns of the few that changed
/// instead of comparing every copy each frame. A transform holds its listeners in a chain
/// threaded through them: joining and leaving allocate nothing.
class ChangeListener {
 public:
  ChangeListener() = default;
  ChangeListener(const ChangeListener&) = delete;
  ChangeListener& operator=(const ChangeListener&) = delete;

  /// Called inside the move or the layer change; it should only take note.
  virtual void objectChanged() = 0;

 protected:
  ~ChangeListener();  // leaves the transform it listens to

 private:
  friend class Transform;
  ChangeListener* nextListener_ = nullptr;
  Transform* listening_ = nullptr;
};

}  // namespace engine
