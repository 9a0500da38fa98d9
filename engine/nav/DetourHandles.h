#pragma once

#include <DetourAlloc.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>

#include <memory>

#include "engine/nav/DetourPtr.h"

// Owning handles for the Recast/Detour C-style objects. Only the navigation layer's sources
// include this header; nothing outside engine/nav sees a Recast or Detour type by value.
namespace engine::navdetail {

struct FreeHeightfield {
  void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
};
struct FreeCompactHeightfield {
  void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
};
struct FreeContourSet {
  void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
};
struct FreePolyMesh {
  void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
};
struct FreePolyMeshDetail {
  void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};

using HeightfieldPtr = std::unique_ptr<rcHeightfield, FreeHeightfield>;
using CompactHeightfieldPtr = std::unique_ptr<rcCompactHeightfield, FreeCompactHeightfield>;
using ContourSetPtr = std::unique_ptr<rcContourSet, FreeContourSet>;
using PolyMeshPtr = std::unique_ptr<rcPolyMesh, FreePolyMesh>;
using PolyMeshDetailPtr = std::unique_ptr<rcPolyMeshDetail, FreePolyMeshDetail>;

}  // namespace engine::navdetail
