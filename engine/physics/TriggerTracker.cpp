/*
 * Turns the collider pairs reported in a step into enter and exit events. touch and keep stamp a
 * contact with the current step, and endStep removes those with an older stamp, so beginStep must
 * come first. contactIndex_ has to follow each contact's slot in contacts_.
 */
#include "engine/physics/TriggerTracker.h"

namespace engine::physics_detail {

void TriggerTracker::touch(int a, uint32_t objectA, int b, uint32_t objectB) {
  uint64_t key = PairMap::key(static_cast<uint32_t>(a), static_cast<uint32_t>(b));
  int found = contactIndex_.find(key);
  if (found >= 0) {
    contacts_[static_cast<size_t>(found)].stamp = stamp_;
    return;
  }
  uint64_t objectKey = PairMap::key(objectA, objectB);
  contactIndex_.set(key, static_cast<int>(contacts_.size()));
  contacts_.push_back({key, objectKey, a, b, stamp_});
  int count = objectPairs_.find(objectKey);
  objectPairs_.set(objectKey, count < 0 ? 1 : count + 1);
  // Only the first contact of an object pair queues an enter; a second raises the count to 2
  // silently.
  if (count < 0) enters_.push_back({true, a, b});
}

bool TriggerTracker::keep(int a, int b) {
  int found = contactIndex_.find(PairMap::key(static_cast<uint32_t>(a), static_cast<uint32_t>(b)));
  if (found < 0) return false;
  contacts_[static_cast<size_t>(found)].stamp = stamp_;
  return true;
}

void TriggerTracker::endStep(std::vector<Event>& out) {
  for (size_t i = 0; i < contacts_.size();) {
    Contact& c = contacts_[i];
    if (c.stamp == stamp_) {
      ++i;
      continue;
    }
    // Copied first, because removeAt overwrites or drops the slot c refers to.
    Event exit{false, c.a, c.b};
    // When contact passes from one collider to another within a step, the count goes 1, 2, 1 and
    // no event is sent.
    bool last = release(c.objectKey);
    removeAt(i);
    if (last) out.push_back(exit);
  }
  out.insert(out.end(), enters_.begin(), enters_.end());
  enters_.clear();
}

void TriggerTracker::forget(int collider) {
  for (size_t i = 0; i < contacts_.size();) {
    if (contacts_[i].a != collider && contacts_[i].b != collider) {
      ++i;
      continue;
    }
    release(contacts_[i].objectKey);
    removeAt(i);
  }
  std::erase_if(enters_, [collider](const Event& e) { return e.a == collider || e.b == collider; });
}

void TriggerTracker::removeAt(size_t index) {
  contactIndex_.erase(contacts_[index].key);
  if (index + 1 != contacts_.size()) {
    // The last contact fills the gap, so callers must look at the same index again.
    contacts_[index] = contacts_.back();
    contactIndex_.set(contacts_[index].key, static_cast<int>(index));
  }
  contacts_.pop_back();
}

bool TriggerTracker::release(uint64_t objectKey) {
  int count = objectPairs_.find(objectKey);
  if (count <= 1) {
    objectPairs_.erase(objectKey);
    return true;
  }
  objectPairs_.set(objectKey, count - 1);
  return false;
}

}  // namespace engine::physics_detail
