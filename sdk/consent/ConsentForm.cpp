#include "sdk/consent/ConsentForm.h"

#include "engine/core/World.h"
#include "sdk/consent/ConsentFormPanel.h"
#include "sdk/consent/ConsentInformation.h"

namespace sdk {

void ConsentForm::show(ShowCompletion completion) {
  ConsentInformation::note("show form");
  if (shown_) {
    // The service hands out a fresh form per load; a second show of the same one is refused.
    fail(std::move(completion), 5, "Consent: this consent form was already shown");
    return;
  }
  shown_ = true;
  completion_ = std::move(completion);
  const ConsentBehaviour& b = ConsentInformation::behaviour();
  auto self = shared_from_this();
  switch (b.formAction) {
    case ConsentFormAction::Ask:
      panel_ = ConsentFormPanel::open([self](bool consented) { self->finish(consented); });
      if (!panel_) fail(std::move(completion_), 3, "Consent: there is no screen to show the consent form on");
      return;
    case ConsentFormAction::Consent:
    case ConsentFormAction::Close:
      ConsentInformation::deliver(
          b.decisionSeconds, [self, consent = b.formAction == ConsentFormAction::Consent] { self->finish(consent); });
      return;
    case ConsentFormAction::Error:
      ConsentInformation::deliver(b.decisionSeconds, [self] {
        self->fail(std::move(self->completion_), 6, "Consent: the consent form could not be shown");
      });
      return;
  }
}

void ConsentForm::finish(bool consented) {
  panel_.reset();
  if (consented) ConsentInformation::setStatus(ConsentStatus::Obtained);
  ConsentInformation::note(consented ? "form consent" : "form closed");
  // The user's button press is already on the main thread, but the completion still comes
  // later, as the real service's does.
  auto completion = std::move(completion_);
  ConsentInformation::deliver(0, [completion] {
    if (completion) completion(std::nullopt);
  });
}

void ConsentForm::fail(ShowCompletion completion, int code, const std::string& message) {
  ConsentInformation::note("form failed");
  ConsentInformation::deliver(0, [completion, error = ConsentError{code, message}] {
    if (completion) completion(error);
  });
}

}  // namespace sdk
