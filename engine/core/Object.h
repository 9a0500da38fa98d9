#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class World;

/// Index plus generation into the current Runtime's object table; zero means empty.
struct ObjectHandle {
  uint32_t index = 0;
  uint32_t generation = 0;
  explicit operator bool() const { return index != 0; }
  bool operator==(const ObjectHandle&) const = default;
};

/// Base of everything a Ref can point at (game objects and components). Its handle goes stale
/// the moment the engine destroys it, so references held elsewhere read as empty, never dangle.
class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  ObjectHandle handle() const { return handle_; }
  /// False once the engine has destroyed this object (or marked it with destroy, at end of frame).
  static bool alive(ObjectHandle h);
  static Object* resolve(ObjectHandle h);

 private:
  ObjectHandle handle_;
};

}  // namespace engine
