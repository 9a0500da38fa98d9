#pragma once

#include <memory>
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/scene/AsyncOperation.h"
#include "sdk/consent/ConsentForm.h"
#include "sdk/consent/ConsentTypes.h"

/// The entry scene's gatekeeper: settles the user's consent to personalised ads through the
/// consent service, or the acceptance of the privacy terms, then loads the first loading screen.
/// Acceptance is kept in "PTC"; once it is 1 later starts pass straight through.
class Splash : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> LoadingScreen;
  engine::Ref<engine::GameObject> PrivacyP;
  std::shared_ptr<sdk::ConsentForm> _consentForm;

  void Start() override;

  /// Completion of the consent-information update.
  void OnConsentInfoUpdated(std::optional<sdk::ConsentError> error);
  /// Asks the consent service for its form; OnLoadConsentForm completes it.
  void LoadConsentForm();
  void OnLoadConsentForm(std::shared_ptr<sdk::ConsentForm> form, std::optional<sdk::ConsentError> error);
  /// Called when the shown form is dismissed.
  void OnShowForm(std::optional<sdk::ConsentError> error);
  /// Shows the privacy-terms panel unless the terms were accepted already (then accepts at once).
  void showLocal();
  /// Stores the acceptance, hides the panel and moves on to the first loading screen.
  void Accept();
  /// Starts the routine that shows the loading overlay and loads sceneIndex.
  void LoadLevel(int sceneIndex);
  void PrivacyPolicy();
  void Termsandcondiction();

  /// Waits 0.01 s of real time, then loads the first loading screen.
  engine::Routine Delay();
  engine::Routine LoadLevelRoutine(int sceneIndex);
  /// The load of the next scene once asked for (a never-started, done operation before).
  const engine::AsyncOperation& currentLoad() const { return load_; }

 private:
  static bool connected();
  void later(const char* method);

  engine::AsyncOperation load_;
};
