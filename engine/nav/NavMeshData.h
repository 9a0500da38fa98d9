#pragma once

#include <cstddef>

namespace engine {

/// One baked Detour tile in the allocator Detour frees it with. Move-only; the mesh takes it over.
class NavMeshData {
 public:
  NavMeshData() = default;
  ~NavMeshData();
  NavMeshData(NavMeshData&& other) noexcept;
  NavMeshData& operator=(NavMeshData&& other) noexcept;
  NavMeshData(const NavMeshData&) = delete;
  NavMeshData& operator=(const NavMeshData&) = delete;

  /// A zero-filled buffer of size bytes; empty when the allocation fails.
  static NavMeshData allocate(size_t size);
  /// Takes over a buffer Detour allocated (dtCreateNavMeshData).
  static NavMeshData adopt(unsigned char* data, size_t size);

  unsigned char* data() const { return data_; }
  size_t size() const { return size_; }
  bool empty() const { return data_ == nullptr; }
  /// Hands the buffer over (to a mesh created with DT_TILE_FREE_DATA); this becomes empty.
  unsigned char* release();

 private:
  unsigned char* data_ = nullptr;
  size_t size_ = 0;
};

}  // namespace engine
