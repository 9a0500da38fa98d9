#pragma once

#include <string>

#include "sdk/consent/ConsentTypes.h"

namespace sdk {

/// What the stand-in does when its consent form is shown.
enum class ConsentFormAction {
  Ask,      // show the form on screen and wait for one of its two buttons
  Consent,  // the user gives consent
  Close,    // the user closes the form without consent
  Error,    // the form fails to show
};

/// Everything the stand-in consent service does in one run, so a test or a flag can script any
/// path through the splash. Latencies are seconds of real time before a completion arrives.
struct ConsentBehaviour {
  /// What a status read reports before any update (the service's memory of earlier runs).
  ConsentStatus status = ConsentStatus::Unknown;
  /// What an update turns an Unknown status into: where the user lives decides it.
  ConsentStatus resolvedStatus = ConsentStatus::Required;
  bool formAvailable = true;
  bool updateFails = false;
  bool loadFails = false;
  ConsentFormAction formAction = ConsentFormAction::Ask;
  double updateSeconds = 0.3;
  double loadSeconds = 0.2;
  /// How long a scripted user takes over the form (Consent, Close, Error).
  double decisionSeconds = 1.0;

  bool operator==(const ConsentBehaviour&) const = default;
};

/// Reads a --consent value: a status, then optional words, separated by ':' or ','.
///   status: 0..3, unknown, not-required, required, obtained
///   form:   ask, consent, close, error (what the user does with the form)
///   faults: update-error, load-error, no-form
/// e.g. "required,consent", "0:close", "unknown:update-error", "not-required".
/// False with a message naming the word at fault; out is left untouched then.
bool tryParseConsentFlag(const std::string& text, ConsentBehaviour& out, std::string& error);

/// The same for callers that have nowhere to stop: a value that does not parse is logged
/// ("Consent: ...") and the default behaviour is used.
ConsentBehaviour parseConsentFlag(std::string text);

}  // namespace sdk
