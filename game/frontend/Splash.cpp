/*
 * Runs a chain of checks that ends either in Accept, which stores the acceptance and loads the
 * next scene, or in showLocal, which puts up the local privacy panel. Start settles what it can
 * from the network state, the stored flag and the known consent status; otherwise it asks the
 * consent service, whose callbacks lead from the information update to loading the form and then
 * to showing it. Errors along that path are logged and fall back to showLocal, so a failing
 * service does not end the chain.
 */
#include "game/frontend/Splash.h"

#include "engine/core/Debug.h"
#include "engine/core/TypeBuilder.h"
#include "engine/platform/Platform.h"
#include "engine/scene/Scenes.h"
#include "engine/store/SettingsStore.h"
#include "game/frontend/FrontendSteps.h"
#include "game/session/Addresses.h"
#include "game/session/SceneList.h"
#include "game/session/SettingsKeys.h"
#include "sdk/consent/ConsentInformation.h"

using namespace engine;
using sdk::ConsentInformation;
using sdk::ConsentStatus;

namespace {
constexpr float kStepDelay = 0.01f;

void logError(const sdk::ConsentError& error) { Debug::LogError(error.message); }
}  // namespace

bool Splash::connected() {
  // Reachability is read twice and one positive answer is enough; the splash counts as offline
  // when both reads say NotReachable.
  NetworkReachability first = platform().internetReachability();
  NetworkReachability second = platform().internetReachability();
  auto reachable = [](NetworkReachability r) { return r != NetworkReachability::NotReachable; };
  return reachable(first) || reachable(second);
}

// Takes a method name, not a pointer. The two names passed in this class, "Accept" and
// "showLocal", are registered in the component block below; a rename has to change both places.
void Splash::later(const char* method) { Invoke(method, kStepDelay); }

void Splash::Start() {
  if (!connected()) return later("showLocal");
  // Offline starts have already left for showLocal, which makes its own check of the flag, so an
  // earlier acceptance also works without a network.
  if (settings().getInt(keys::PTC) == 1) return later("Accept");
  sdk::ConsentRequestParameters parameters;
  parameters.tagForUnderAgeOfConsent = false;
  ConsentStatus status = ConsentInformation::consentStatus();
  if (status == ConsentStatus::Obtained) return later("Accept");
  if (status == ConsentStatus::NotRequired) return later("showLocal");
  // The completion may arrive after this scene is gone; it then has nobody to tell.
  Ref<Splash> self(this);
  ConsentInformation::requestConsentInfoUpdate(parameters, [self](std::optional<sdk::ConsentError> error) {
    if (auto* s = self.get()) s->OnConsentInfoUpdated(std::move(error));
  });
}

void Splash::OnConsentInfoUpdated(std::optional<sdk::ConsentError> error) {
  if (error) {
    logError(*error);
    return later("showLocal");
  }
  // The status is read again because the update may have changed it since Start.
  if (ConsentInformation::consentStatus() == ConsentStatus::Obtained) return later("Accept");
  if (ConsentInformation::isConsentFormAvailable()) return LoadConsentForm();
  later("showLocal");
}

void Splash::LoadConsentForm() {
  Ref<Splash> self(this);
  ConsentInformation::loadConsentForm(
      [self](std::shared_ptr<sdk::ConsentForm> form, std::optional<sdk::ConsentError> error) {
        if (auto* s = self.get()) s->OnLoadConsentForm(std::move(form), std::move(error));
      });
}

void Splash::OnLoadConsentForm(std::shared_ptr<sdk::ConsentForm> form, std::optional<sdk::ConsentError> error) {
  if (error) {
    logError(*error);
    return later("showLocal");
  }
  // Kept in a member so that the form stays owned after this callback returns, while it is on
  // screen.
  _consentForm = std::move(form);
  ConsentStatus status = ConsentInformation::consentStatus();
  if (status == ConsentStatus::Obtained) return later("Accept");
  if (status != ConsentStatus::Required || !_consentForm) return later("showLocal");
  Ref<Splash> self(this);
  _consentForm->show([self](std::optional<sdk::ConsentError> shown) {
    if (auto* s = self.get()) s->OnShowForm(std::move(shown));
  });
}

void Splash::OnShowForm(std::optional<sdk::ConsentError> error) {
  if (error) logError(*error);
  // Dismissing the form is not enough: unless the status now reads Obtained, the local panel takes
  // over.
  bool obtained = !error && ConsentInformation::consentStatus() == ConsentStatus::Obtained;
  later(obtained ? "Accept" : "showLocal");
}

void Splash::showLocal() {
  if (settings().getInt(keys::PTC) != 0) return Accept();
  frontend::setActive(PrivacyP, true);
}

void Splash::Accept() {
  settings().setInt(keys::PTC, 1);
  frontend::setActive(PrivacyP, false);
  StartCoroutine(Delay());
}

Routine Splash::Delay() {
  co_await WaitForSecondsRealtime{kStepDelay};
  LoadLevel(scenes::kFirstLoading);
}

void Splash::LoadLevel(int sceneIndex) { StartCoroutine(LoadLevelRoutine(sceneIndex)); }

Routine Splash::LoadLevelRoutine(int sceneIndex) {
  frontend::setActive(LoadingScreen, true);
  // The overlay is switched on before this short wait, which gives it a chance to appear before
  // loading begins. Real time is used, so the time scale has no effect.
  co_await WaitForSecondsRealtime{kStepDelay};
  load_ = loadSceneAsync(sceneIndex);
}

void Splash::PrivacyPolicy() { addresses::open(addresses::kPrivacyPolicy); }

void Splash::Termsandcondiction() { addresses::open(addresses::kTermsAndConditions); }

SC_COMPONENT(Splash) {
  t.field("LoadingScreen", &Splash::LoadingScreen);
  t.field("PrivacyP", &Splash::PrivacyP);
  t.method("LoadConsentForm", &Splash::LoadConsentForm);
  t.method("showLocal", &Splash::showLocal);
  t.method("Accept", &Splash::Accept);
  t.method("LoadLevel", &Splash::LoadLevel);
  t.method("PrivacyPolicy", &Splash::PrivacyPolicy);
  t.method("Termsandcondiction", &Splash::Termsandcondiction);
  t.method("Delay", &Splash::Delay);
}
