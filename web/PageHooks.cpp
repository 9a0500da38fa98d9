#include "web/PageHooks.h"

#include <emscripten.h>

#include <cstdio>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/SceneManager.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiHitTest.h"

namespace web {

namespace {

engine::World* published = nullptr;
int lastSceneIndex = -2;

// clang-format off
EM_JS(void, scPublishStart, (), {
  Module.scGame = {frames: 0, scene: "", sceneIndex: -1, sceneChanges: []};
});
EM_JS(void, scPublishScene, (int index, const char* name), {
  Module.scGame.scene = UTF8ToString(name);
  Module.scGame.sceneIndex = index;
  Module.scGame.sceneChanges.push({index: index, name: Module.scGame.scene, at: performance.now()});
});
EM_JS(void, scPublishFrame, (double nowMs), {
  const g = Module.scGame;
  if (g.frames === 0) {
    g.firstFrameAt = nowMs;
    if (Module.setStatus) Module.setStatus("");
  }
  g.frames++;
  g.lastFrameAt = nowMs;
});
// clang-format on

}  // namespace

void publishFrame(engine::World& world, double nowMs) {
  if (!published) scPublishStart();
  published = &world;
  auto& scenes = world.service<engine::SceneManager>();
  if (scenes.activeSceneIndex() != lastSceneIndex) {
    lastSceneIndex = scenes.activeSceneIndex();
    scPublishScene(lastSceneIndex, scenes.activeSceneName().c_str());
  }
  scPublishFrame(nowMs);
}

}  // namespace web

// Called from the page (Module.ccall). Each answers from the world of the last frame.
extern "C" {

/// The screen rectangle, in drawing-buffer pixels, of the active object named name that has
/// one, as "x y width height"; empty when there is none, or when it is a button a finger at its
/// middle would not press (covered, off screen, or not interactable yet).
EMSCRIPTEN_KEEPALIVE const char* scWebRectOf(const char* name) {
  static std::string answer;
  answer.clear();
  if (!web::published) return answer.c_str();
  engine::GameObject* go = web::published->find(name);
  auto* rt = go && go->activeInHierarchy() ? go->getComponent<engine::RectTransform>() : nullptr;
  if (!rt) return answer.c_str();
  if (auto* button = go->getComponent<engine::Button>()) {
    if (!button->canPress() || !engine::UiHitTest::reach(*web::published, *button).reaches) return answer.c_str();
  }
  engine::Rect r = rt->screenRect();
  char text[96];
  std::snprintf(text, sizeof text, "%g %g %g %g", r.x, r.y, r.width, r.height);
  answer = text;
  return answer.c_str();
}

/// The world position of the first active object tagged tag, as "x y z"; empty when there is none.
EMSCRIPTEN_KEEPALIVE const char* scWebPositionOfTag(const char* tag) {
  static std::string answer;
  answer.clear();
  engine::GameObject* go = web::published ? web::published->findWithTag(tag) : nullptr;
  if (!go) return answer.c_str();
  engine::Vector3 p = go->transform().position();
  char text[96];
  std::snprintf(text, sizeof text, "%g %g %g", p.x, p.y, p.z);
  answer = text;
  return answer.c_str();
}

/// The stored value of a settings key, or -99999 when it was never written.
/// The pixels the screen's cameras drew into in the last frame, as "width height": the render
/// scale's share of the drawing buffer.
EMSCRIPTEN_KEEPALIVE const char* scWebViewSize() {
  static std::string answer;
  answer.clear();
  if (!web::published) return answer.c_str();
  const engine::RenderStats& stats = web::published->service<engine::RenderSystem>().stats();
  answer = std::to_string(stats.viewWidth) + " " + std::to_string(stats.viewHeight);
  return answer.c_str();
}

EMSCRIPTEN_KEEPALIVE int scWebSetting(const char* key) {
  return engine::settings().hasKey(key) ? engine::settings().getInt(key) : -99999;
}
}
