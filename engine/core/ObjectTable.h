#pragma once

#include <cstdint>
#include <vector>

namespace engine {

class Object;

/// The slots every Ref resolves through: one table per Runtime. Slot 0 stays unused so that a
/// zero handle is always empty.
struct ObjectTable {
  struct Slot {
    uint32_t generation = 0;
    Object* object = nullptr;
  };
  std::vector<Slot> slots{Slot{}};
  std::vector<uint32_t> freeList;
};

namespace detail {
/// The current runtime's table, read on every Ref access: a single pointer load. Runtime keeps it
/// in step with Runtime::current().
extern ObjectTable* g_objects;
}  // namespace detail

}  // namespace engine
