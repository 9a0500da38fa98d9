/*
 * Fills a loading bar, first by fake steps and then from a real asynchronous load. The fill amount
 * is the shared state: step adds to it, while the load routine overwrites it each frame.
 */
#include "game/frontend/FakeProgressLoader.h"

#include <sstream>

#include "engine/core/Debug.h"
#include "engine/core/TypeBuilder.h"
#include "engine/scene/Scenes.h"
#include "engine/ui/Graphic.h"
#include "game/frontend/FrontendSteps.h"

using namespace engine;

namespace {
constexpr float kFakeStep = 0.17f;
}

void FakeProgressLoader::showZero() { frontend::showText(progressText, "0%"); }

void FakeProgressLoader::show(float fill) {
  if (auto* bar = slider.get()) bar->setFillAmount(fill);
  frontend::showText(progressText, frontend::percentText(fill));
}

void FakeProgressLoader::step() {
  // The new fill builds on the bar's own, 0.17 then 0.34, shown as "17%" and "34%"; without a bar
  // the text stays as it is too.
  if (auto* bar = slider.get()) show(bar->fillAmount + kFakeStep);
}

void FakeProgressLoader::LoadLevel(int sceneIndex) { StartCoroutine(LoadAsynchronouly(sceneIndex)); }

Routine FakeProgressLoader::LoadAsynchronouly(int sceneIndex) {
  AsyncOperation operation = loadSceneAsync(sceneIndex);
  load_ = operation;
  while (!operation.isDone()) {
    float progress = operation.progress();
    // Real progress covers the upper half: 0 shows 50%, 0.5 shows 75%.
    show(0.5f + 0.5f * progress);
    if (logsProgress()) {
      std::ostringstream raw;  // shortest form: "0", "0.5", "0.9"
      raw << progress;
      Debug::Log(raw.str());
    }
    co_await WaitForNextFrame{};
  }
}

SC_COMPONENT(FakeProgressLoader) {
  t.field("slider", &FakeProgressLoader::slider);
  t.field("progressText", &FakeProgressLoader::progressText);
  t.method("LoadLevel", &FakeProgressLoader::LoadLevel);
  t.method("Delay", &FakeProgressLoader::Delay);
}
