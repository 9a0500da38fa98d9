#include "engine/core/Object.h"

#include <cassert>

namespace engine {
namespace {

struct Slot {
  uint32_t generation = 1;
  Object* object = nullptr;
};

// Slot 0 stays unused so that a zero handle is always empty.
struct ObjectTable {
  std::vector<Slot> slots{Slot{}};
  std::vector<uint32_t> freeList;
};

ObjectTable& table() {
  static ObjectTable t;
  return t;
}

}  // namespace

Object::Object() {
  auto& t = table();
  uint32_t index;
  if (!t.freeList.empty()) {
    index = t.freeList.back();
    t.freeList.pop_back();
  } else {
    index = static_cast<uint32_t>(t.slots.size());
    t.slots.emplace_back();
  }
  t.slots[index].object = this;
  handle_ = {index, t.slots[index].generation};
}

Object::~Object() {
  auto& t = table();
  Slot& s = t.slots[handle_.index];
  assert(s.object == this && "object table out of step: an Object was copied or freed twice");
  s.object = nullptr;
  ++s.generation;
  t.freeList.push_back(handle_.index);
}

bool Object::alive(ObjectHandle h) { return resolve(h) != nullptr; }

Object* Object::resolve(ObjectHandle h) {
  auto& t = table();
  if (h.index == 0 || h.index >= t.slots.size()) return nullptr;
  const Slot& s = t.slots[h.index];
  return s.generation == h.generation ? s.object : nullptr;
}

}  // namespace engine
