/*
 * Resets the progress display, advances it once a second for three seconds, then loads the first
 * loading scene.
 */
#include "game/frontend/loding.h"

#include "engine/core/TypeBuilder.h"
#include "game/session/SceneList.h"

using namespace engine;

void loding::Start() {
  showZero();
  StartCoroutine(Delay());
}

Routine loding::Delay() {
  for (int i = 0; i < 3; ++i) {
    co_await WaitForSeconds{1};
    step();
  }
  LoadLevel(scenes::kFirstLoading);
}

SC_COMPONENT_BASED(loding, FakeProgressLoader) {}
