/*
 * Owns one tile buffer from Detour's allocator: allocate() and adopt() supply it, a move or
 * release() passes it on, and the destructor frees what is still held. A null pointer goes with
 * size 0 throughout.
 */
#include "engine/nav/NavMeshData.h"

#include <DetourAlloc.h>

#include <cstring>
#include <utility>

namespace engine {

NavMeshData::~NavMeshData() {
  if (data_) dtFree(data_);
}

NavMeshData::NavMeshData(NavMeshData&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)), size_(std::exchange(other.size_, 0)) {}

NavMeshData& NavMeshData::operator=(NavMeshData&& other) noexcept {
  // Without this test a self-move would free the buffer it is about to keep.
  if (this != &other) {
    if (data_) dtFree(data_);
    data_ = std::exchange(other.data_, nullptr);
    size_ = std::exchange(other.size_, 0);
  }
  return *this;
}

NavMeshData NavMeshData::allocate(size_t size) {
  NavMeshData out;
  if (size == 0) return out;
  out.data_ = static_cast<unsigned char*>(dtAlloc(size, DT_ALLOC_PERM));
  if (!out.data_) return out;
  std::memset(out.data_, 0, size);
  // The size is set only once the allocation has succeeded, so a failed one stays properly empty.
  out.size_ = size;
  return out;
}

NavMeshData NavMeshData::adopt(unsigned char* data, size_t size) {
  NavMeshData out;
  out.data_ = data;
  out.size_ = data ? size : 0;
  return out;
}

unsigned char* NavMeshData::release() {
  size_ = 0;
  return std::exchange(data_, nullptr);
}

}  // namespace engine
