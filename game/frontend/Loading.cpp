/*
 * Drives the inherited bar through timed fake steps and then hands over to the real load of the
 * menu. Start and Accept both begin a run the same way: text to zero, then the Delay coroutine.
 */
#include "game/frontend/Loading.h"

#include "engine/core/TypeBuilder.h"
#include "engine/store/SettingsStore.h"
#include "game/frontend/FrontendSteps.h"
#include "game/session/Addresses.h"
#include "game/session/SceneList.h"
#include "game/session/SettingsKeys.h"

using namespace engine;

void Loading::Start() {
  showZero();
  StartCoroutine(Delay());
}

Routine Loading::Delay() {
  // From an empty bar, three steps of 0.17 reach 0.51 after 9 s, close to the 0.5 where real
  // progress begins.
  for (int i = 0; i < 3; ++i) {
    co_await WaitForSecondsRealtime{3};
    step();
  }
  LoadLevel(scenes::kMenu);
}

void Loading::Accept() {
  settings().setInt(keys::PTC, 1);
  frontend::setActive(PrivacyP, false);
  showZero();
  StartCoroutine(Delay());
}

void Loading::PrivacyPolicy() { addresses::open(addresses::kPrivacyPolicy); }

void Loading::Termsandcondiction() { addresses::open(addresses::kTermsAndConditions); }

SC_COMPONENT_BASED(Loading, FakeProgressLoader) {
  t.field("PrivacyP", &Loading::PrivacyP);
  t.method("Accept", &Loading::Accept);
  t.method("PrivacyPolicy", &Loading::PrivacyPolicy);
  t.method("Termsandcondiction", &Loading::Termsandcondiction);
}
