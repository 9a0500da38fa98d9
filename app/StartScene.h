#pragma once

#include <ostream>

#include "app/AppOptions.h"
#include "engine/core/World.h"

namespace app {

/// Points the scene layer at the assets and loads the scene the options name (the entry scene
/// by default). False, with a message, when it cannot.
bool loadStartScene(engine::World& world, const AppOptions& options);

/// `stickcity validate`: checks every shipped scene and prefab. 0 when all are sound.
int validateShippedContent(const AppOptions& options, std::ostream& out, std::ostream& err);

}  // namespace app
