#pragma once

#include <memory>

class dtNavMesh;
class dtNavMeshQuery;
class dtCrowd;

// Owning pointers for the Detour objects that outlive a call, usable in headers without
// including Detour (the deleters are defined next to the code that includes it).
namespace engine::navdetail {

struct FreeNavMesh {
  void operator()(dtNavMesh* p) const;
};
struct FreeNavMeshQuery {
  void operator()(dtNavMeshQuery* p) const;
};
struct FreeCrowd {
  void operator()(dtCrowd* p) const;
};

using NavMeshPtr = std::unique_ptr<dtNavMesh, FreeNavMesh>;
using NavMeshQueryPtr = std::unique_ptr<dtNavMeshQuery, FreeNavMeshQuery>;
using CrowdPtr = std::unique_ptr<dtCrowd, FreeCrowd>;

}  // namespace engine::navdetail
