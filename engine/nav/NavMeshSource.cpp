/*
 * Keeps a scene box registered with its world's NavigationWorld while enabled, and adds it to the
 * bake input as ground or obstacle when asked.
 */
#include "engine/nav/NavMeshSource.h"

#include "engine/core/TypeBuilder.h"
#include "engine/core/World.h"
#include "engine/nav/NavigationWorld.h"

namespace engine {

SC_COMPONENT(NavMeshSource) {
  t.field("center", &NavMeshSource::center);
  t.field("size", &NavMeshSource::size);
  t.field("walkable", &NavMeshSource::walkable);
  t.field("area", &NavMeshSource::area);
}

void NavMeshSource::OnEnable() {
  nav_ = &gameObject().world().service<NavigationWorld>();
  nav_->addSource(*this);
}

void NavMeshSource::OnDisable() {
  // nav_ is null unless OnEnable ran, so a second disable does nothing.
  if (nav_) nav_->removeSource(*this);
  nav_ = nullptr;
}

void NavMeshSource::appendTo(NavMeshGeometry& geometry, float maxSlopeDeg) const {
  Matrix4 toWorld = transform().localToWorldMatrix();
  // Area and slope limit apply to ground only.
  if (walkable)
    geometry.addGroundBox(toWorld, center, size, area, maxSlopeDeg);
  else
    geometry.addObstacleBox(toWorld, center, size);
}

}  // namespace engine
