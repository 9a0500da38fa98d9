#pragma once

#include <string>

namespace sdk {

/// The consent service's answer to "may we show personalised ads?". The numbers are the ones the
/// game compares against.
enum class ConsentStatus : int {
  Unknown = 0,      // not yet determined
  NotRequired = 1,  // the user's region needs no consent
  Required = 2,     // consent must be asked for
  Obtained = 3,     // the user gave consent
};

/// Why a consent request failed; completions pass one, or none on success.
struct ConsentError {
  int code = 0;
  std::string message;
};

/// What a consent-information update is asked with.
struct ConsentRequestParameters {
  /// The user is under the age of consent (the service then asks no consent at all).
  bool tagForUnderAgeOfConsent = false;
};

/// The status's number as text ("2").
std::string consentStatusText(ConsentStatus status);

}  // namespace sdk
