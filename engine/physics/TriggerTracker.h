#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/physics/PairMap.h"

namespace engine::physics_detail {

/// Which collider pairs touch where a trigger is involved, and the enter/exit events that follow.
/// Events count per pair of objects: several colliders of one object touching the same other
/// object make one enter (when the first starts) and one exit (when the last ends).
class TriggerTracker {
 public:
  struct Event {
    bool enter;
    int a, b;  // collider records
  };

  /// Starts collecting the contacts of a step.
  void beginStep() { ++stamp_; }
  /// Colliders a (on object objectA) and b touch in this step; repeated calls are free.
  void touch(int a, uint32_t objectA, int b, uint32_t objectB);
  /// Colliders a and b still touch in this step if they touched in the last; false when not.
  bool keep(int a, int b);
  /// Ends the step: contacts not touched in it end. Appends exits, then enters, to out.
  void endStep(std::vector<Event>& out);
  /// Drops every contact of a collider that leaves the simulation, sending no exit.
  void forget(int collider);
  size_t contactCount() const { return contacts_.size(); }

 private:
  struct Contact {
    uint64_t key;
    uint64_t objectKey;
    int a, b;
    uint32_t stamp;
  };
  void removeAt(size_t index);
  /// Lowers the object pair's count; true when that was its last contact.
  bool release(uint64_t objectKey);

  std::vector<Contact> contacts_;
  PairMap contactIndex_;  // collider pair -> index in contacts_
  PairMap objectPairs_;   // object pair -> number of collider contacts between them
  std::vector<Event> enters_;
  uint32_t stamp_ = 0;
};

}  // namespace engine::physics_detail
