/*
 * Keeps a light listed in its world's RenderScene while enabled, and registers its two tunable
 * fields.
 */
#include "engine/render/Light.h"

#include "engine/core/TypeBuilder.h"
#include "engine/core/World.h"
#include "engine/render/RenderScene.h"

namespace engine {

void Light::OnEnable() { gameObject().world().service<RenderScene>().addLight(*this); }

void Light::OnDisable() {
  // Looked up with a null check: without a scene there is no list to leave.
  if (auto* scene = gameObject().world().findService<RenderScene>()) scene->removeLight(*this);
}

}  // namespace engine

using namespace engine;

SC_COMPONENT(Light) {
  t.field("color", &Light::color);
  t.field("intensity", &Light::intensity);
}
