/*
 * Routes each deleter to Detour's matching free function, because these objects come from Detour's
 * allocator and plain delete would not suit them.
 */
#include "engine/nav/DetourPtr.h"

#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

namespace engine::navdetail {

void FreeNavMesh::operator()(dtNavMesh* p) const { dtFreeNavMesh(p); }
void FreeNavMeshQuery::operator()(dtNavMeshQuery* p) const { dtFreeNavMeshQuery(p); }
void FreeCrowd::operator()(dtCrowd* p) const { dtFreeCrowd(p); }

}  // namespace engine::navdetail
