/*
 * Registers each light with its world's RenderScene while it is enabled, and restores the shared
 * render settings.
 */
#include "engine/render/Light.h"

#include "engine/core/TypeBuilder.h"
#include "engine/core/World.h"
#include "engine/render/RenderScene.h"

namespace engine {

// These values repeat the initialisers in Light.h, so a default must be changed in both places.
void RenderSettings::reset() {
  ambientLight = {0.55f, 0.57f, 0.63f, 1};
  skyZenith = {0.24f, 0.47f, 0.85f, 1};
  skyHorizon = {0.72f, 0.83f, 0.95f, 1};
  groundColor = {0.36f, 0.38f, 0.36f, 1};
  fog = true;
  fogStart = 60;
  fogEnd = 320;
}

void Light::OnEnable() { gameObject().world().service<RenderScene>().addLight(*this); }

void Light::OnDisable() {
  // The lookup may return null, in which case there is no list to leave.
  if (auto* scene = gameObject().world().findService<RenderScene>()) scene->removeLight(*this);
}

}  // namespace engine

using namespace engine;

SC_COMPONENT(Light) {
  t.field("color", &Light::color);
  t.field("intensity", &Light::intensity);
}
