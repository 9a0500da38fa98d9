#pragma once

#include <string>
#include <string_view>

#include "engine/scene/AsyncOperation.h"
#include "engine/scene/SceneError.h"

// The scene calls game code makes, on the current world's SceneManager. Without a world each
// one logs an error and does nothing.
namespace engine {

/// Switches to the build-list scene at the end of this frame; the errors of a scene that will
/// not load (also logged).
SceneErrors loadScene(int index);
SceneErrors loadScene(std::string_view name);
/// Loads on a loading thread and switches at the end of a frame once ready.
AsyncOperation loadSceneAsync(int index);
AsyncOperation loadSceneAsync(std::string_view name);
/// The build index of the active scene, -1 before the first.
int activeSceneIndex();
/// The name of the active scene, empty before the first.
std::string activeSceneName();
/// The number of scenes in the build list.
int sceneCount();

}  // namespace engine
