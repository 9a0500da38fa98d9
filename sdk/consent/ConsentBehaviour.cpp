/*
 * Turns the text of a --consent flag into a ConsentBehaviour. The text is split into words; the
 * first must be a status, and each later one sets a single field of a default behaviour. Parsing
 * stops at the first word it does not know, and the two entry points differ in what they do then:
 * one returns the message, the other logs it and carries on.
 */
#include "sdk/consent/ConsentBehaviour.h"

#include <optional>
#include <sstream>
#include <vector>

#include "engine/core/Debug.h"

namespace sdk {

namespace {

std::vector<std::string> words(const std::string& text) {
  std::vector<std::string> out;
  std::stringstream in(text);
  std::string w;
  while (std::getline(in, w, ':')) {
    // "required,consent" reads the same as "required:consent".
    std::stringstream inner(w);
    std::string part;
    bool any = false;
    while (std::getline(inner, part, ',')) {
      out.push_back(part);
      any = true;
    }
    // An empty piece is kept as an empty word so that the caller rejects it: "required::consent"
    // gives "required", "" and "consent". The trailing separator in "required:" adds no word.
    if (!any) out.push_back("");
  }
  return out;
}

std::optional<ConsentStatus> statusWord(const std::string& w) {
  if (w == "0" || w == "unknown") return ConsentStatus::Unknown;
  if (w == "1" || w == "not-required") return ConsentStatus::NotRequired;
  if (w == "2" || w == "required") return ConsentStatus::Required;
  if (w == "3" || w == "obtained") return ConsentStatus::Obtained;
  return std::nullopt;
}

// Applies one word after the status; false when it means nothing.
bool applyWord(const std::string& w, ConsentBehaviour& b) {
  // The form words share one field, so the last one wins: "required:consent:close" ends as Close.
  // Fault words add up.
  if (w == "ask")
    b.formAction = ConsentFormAction::Ask;
  else if (w == "consent")
    b.formAction = ConsentFormAction::Consent;
  else if (w == "close")
    b.formAction = ConsentFormAction::Close;
  else if (w == "error")
    b.formAction = ConsentFormAction::Error;
  else if (w == "update-error")
    b.updateFails = true;
  else if (w == "load-error")
    b.loadFails = true;
  else if (w == "no-form")
    b.formAvailable = false;
  else
    return false;
  return true;
}

}  // namespace

std::string consentStatusText(ConsentStatus status) { return std::to_string(static_cast<int>(status)); }

bool tryParseConsentFlag(const std::string& text, ConsentBehaviour& out, std::string& error) {
  std::vector<std::string> ws = words(text);
  if (ws.empty() || ws.front().empty()) {
    error = "--consent needs a status: 0..3, unknown, not-required, required or obtained";
    return false;
  }
  // Fields with no word of their own, such as resolvedStatus and the latencies, keep their
  // defaults.
  ConsentBehaviour b;
  auto status = statusWord(ws.front());
  if (!status) {
    error = "--consent: unknown status '" + ws.front() + "' (0..3, unknown, not-required, required, obtained)";
    return false;
  }
  b.status = *status;
  for (size_t i = 1; i < ws.size(); ++i) {
    if (!applyWord(ws[i], b)) {
      error = "--consent: unknown word '" + ws[i] + "' (ask, consent, close, error, update-error, load-error, no-form)";
      return false;
    }
  }
  out = b;
  return true;
}

ConsentBehaviour parseConsentFlag(std::string text) {
  ConsentBehaviour b;
  std::string error;
  // b is written only on success, so after a failure it still holds the defaults.
  if (!tryParseConsentFlag(text, b, error))
    engine::Debug::LogError("Consent: " + error + "; using the default behaviour");
  return b;
}

}  // namespace sdk
