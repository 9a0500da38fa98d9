#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "sdk/ads/Journal.h"
#include "sdk/consent/ConsentBehaviour.h"
#include "sdk/consent/ConsentTypes.h"

namespace sdk {

class ConsentForm;

/// The stand-in consent-management service: the user's consent status, the consent-information
/// update, whether a form is available, and loading that form. Every completion runs exactly
/// once, on the main thread, after the behaviour's latency and never inside the call that asked.
/// What it answers comes from configure() (the --consent flag or a test).
class ConsentInformation {
 public:
  ConsentInformation() = delete;

  using UpdateCompletion = std::function<void(std::optional<ConsentError>)>;
  using LoadCompletion = std::function<void(std::shared_ptr<ConsentForm>, std::optional<ConsentError>)>;

  /// The status as the service knows it now; 0 until an update has told it more.
  static ConsentStatus consentStatus();
  /// Asks the service for the user's consent information. On success an Unknown status becomes
  /// the behaviour's resolved status; on failure the status stays and the completion gets the error.
  static void requestConsentInfoUpdate(const ConsentRequestParameters& parameters, UpdateCompletion completion);
  /// True once an update has succeeded and the service has a form to offer.
  static bool isConsentFormAvailable();
  /// Loads the form; the completion gets the form, or no form and the error.
  static void loadConsentForm(LoadCompletion completion);

  /// Sets what the service does from now on (status included); pending completions are kept.
  static void configure(const ConsentBehaviour& behaviour);
  static const ConsentBehaviour& behaviour();
  /// Every call the game made and every completion raised, in order ("status", "update", ...).
  static const Journal& journal();
  /// True when the game has asked the service anything since the last reset.
  static bool contacted();
  /// A fresh launch: default behaviour, empty journal, and completions still pending are dropped.
  static void reset();

 private:
  friend class ConsentForm;
  static void setStatus(ConsentStatus status);
  static void note(const std::string& text);
  /// Runs event after seconds unless a reset came in between.
  static void deliver(double seconds, std::function<void()> event);
};

}  // namespace sdk
