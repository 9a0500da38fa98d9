#include "engine/core/Object.h"

#include <cassert>

#include "engine/core/Runtime.h"

namespace engine {
namespace {

// Generations come from one counter for the whole process, not one per slot: a handle kept from
// an earlier Runtime (whose table is gone) never matches an object of a later one.
uint32_t g_lastGeneration = 0;

uint32_t nextGeneration() {
  if (++g_lastGeneration == 0) ++g_lastGeneration;
  return g_lastGeneration;
}

}  // namespace

Object::Object() {
  auto& t = Runtime::current().objects();
  uint32_t index;
  if (!t.freeList.empty()) {
    index = t.freeList.back();
    t.freeList.pop_back();
  } else {
    index = static_cast<uint32_t>(t.slots.size());
    t.slots.emplace_back();
    t.slots[index].generation = nextGeneration();
  }
  t.slots[index].object = this;
  handle_ = {index, t.slots[index].generation};
}

Object::~Object() {
  auto& t = *detail::g_objects;
  bool ours = handle_.index < t.slots.size() && t.slots[handle_.index].object == this;
  assert(ours && "object table out of step: an Object was copied, freed twice, or outlived its Runtime");
  if (!ours) return;  // release builds leave the other table alone rather than corrupt it
  ObjectTable::Slot& s = t.slots[handle_.index];
  s.object = nullptr;
  s.generation = nextGeneration();
  t.freeList.push_back(handle_.index);
}

bool Object::alive(ObjectHandle h) { return resolve(h) != nullptr; }

Object* Object::resolve(ObjectHandle h) {
  const ObjectTable& t = *detail::g_objects;
  if (h.index == 0 || h.index >= t.slots.size()) return nullptr;
  const ObjectTable::Slot& s = t.slots[h.index];
  return s.generation == h.generation ? s.object : nullptr;
}

}  // namespace engine
