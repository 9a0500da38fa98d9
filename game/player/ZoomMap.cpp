/*
 * Changes the camera's orthographic size in fixed steps; a smaller size shows less of the world,
 * so subtracting zooms in.
 */
#include "game/player/ZoomMap.h"

#include "engine/core/TypeBuilder.h"
#include "engine/render/Camera.h"

using namespace engine;

void ZoomMap::ZoomIn() {
  if (auto* cam = orthographic.get()) cam->orthographicSize -= 1;
}

void ZoomMap::ZoomOut() {
  if (auto* cam = orthographic.get()) cam->orthographicSize += 1;
}

SC_COMPONENT(ZoomMap) {
  t.field("orthographic", &ZoomMap::orthographic);
  t.method("ZoomIn", &ZoomMap::ZoomIn);
  t.method("ZoomOut", &ZoomMap::ZoomOut);
}
