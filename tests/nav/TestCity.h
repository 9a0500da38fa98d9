#pragma once

#include <cmath>
#include <vector>

#include "engine/core/World.h"
#include "engine/nav/NavMeshSource.h"

// A city for navigation tests and benchmarks: square ground with its top at y = 0 and a grid
// of box buildings separated by streets. Header-only so the benchmark shares it.
namespace navtest {

struct CityLayout {
  float side = 400;  // metres, ground is side x side centred on the origin
  int blocksPerSide = 10;
  float street = 14;  // metres between two buildings of neighbouring blocks
};

inline engine::NavMeshSource& addBox(engine::World& world, const char* name, engine::Vector3 position,
                                     engine::Vector3 size, bool walkable) {
  engine::GameObject& go = world.createObject(name);
  go.transform().setPosition(position);
  auto& src = go.addComponent<engine::NavMeshSource>();
  src.size = size;
  src.walkable = walkable;
  return src;
}

inline engine::NavMeshSource& addGround(engine::World& world, float side) {
  return addBox(world, "Ground", {0, -0.1f, 0}, {side, 0.2f, side}, true);
}

/// Ground plus blocksPerSide^2 buildings; returns the buildings' objects.
inline std::vector<engine::GameObject*> buildCity(engine::World& world, const CityLayout& c = {}) {
  addGround(world, c.side);
  std::vector<engine::GameObject*> buildings;
  float pitch = c.side / static_cast<float>(c.blocksPerSide);
  for (int i = 0; i < c.blocksPerSide; ++i) {
    for (int j = 0; j < c.blocksPerSide; ++j) {
      // Sizes and heights vary so the mesh is not one repeated pattern.
      float w = pitch - c.street - static_cast<float>((i * 7 + j * 3) % 5);
      float d = pitch - c.street - static_cast<float>((i * 3 + j * 5) % 4);
      float h = 10 + static_cast<float>((i * 13 + j * 17) % 30);
      float x = -c.side / 2 + pitch * (static_cast<float>(i) + 0.5f);
      float z = -c.side / 2 + pitch * (static_cast<float>(j) + 0.5f);
      buildings.push_back(&addBox(world, "Building", {x, h / 2, z}, {w, h, d}, false).gameObject());
    }
  }
  return buildings;
}

/// A point in the middle of the street crossing at grid corner (i, j), 1 <= i, j < blocksPerSide.
inline engine::Vector3 crossing(const CityLayout& c, int i, int j) {
  float pitch = c.side / static_cast<float>(c.blocksPerSide);
  return {-c.side / 2 + pitch * static_cast<float>(i), 0, -c.side / 2 + pitch * static_cast<float>(j)};
}

}  // namespace navtest
