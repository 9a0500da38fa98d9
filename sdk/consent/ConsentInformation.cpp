/*
 * Plays a consent service whose answers come from a configured behaviour. All methods work on one
 * ConsentState held by the current Runtime, and the game's calls and their outcomes are journaled
 * there. Replies go through deliver(), which postpones them. An update must succeed before a form
 * counts as available or can be loaded, and the form writes a given consent back through
 * setStatus().
 */
#include "sdk/consent/ConsentInformation.h"

#include <cstdint>

#include "engine/core/Runtime.h"
#include "sdk/ads/Delivery.h"
#include "sdk/consent/ConsentForm.h"

namespace sdk {

namespace {

// updated is what unlocks the form: the first successful update sets it, a later failed one leaves
// it set, and only reset() clears it.
struct ConsentState {
  ConsentBehaviour behaviour;
  ConsentStatus status = ConsentStatus::Unknown;
  bool updated = false;
  bool contacted = false;
  uint64_t generation = 0;
  Journal journal;
};

ConsentState& state() { return engine::Runtime::current().service<ConsentState>(); }

}  // namespace

void ConsentInformation::note(const std::string& text) { state().journal.add(Delivery::instance().now(), text); }

void ConsentInformation::deliver(double seconds, std::function<void()> event) {
  // Stamped when asked: an event from generation 4 that finds 5 on arrival is dropped, and its
  // completion is not called.
  uint64_t generation = state().generation;
  Delivery::instance().after(seconds, [generation, event = std::move(event)] {
    // A completion asked for before a fresh launch belongs to a game that no longer exists.
    if (generation == state().generation) event();
  });
}

ConsentStatus ConsentInformation::consentStatus() {
  state().contacted = true;
  note("status " + consentStatusText(state().status));
  return state().status;
}

void ConsentInformation::requestConsentInfoUpdate(const ConsentRequestParameters& parameters,
                                                  UpdateCompletion completion) {
  ConsentState& s = state();
  s.contacted = true;
  note(std::string("update underAge=") + (parameters.tagForUnderAgeOfConsent ? "true" : "false"));
  // The delay is read now, but failure and the resolved status are read when the event runs, so a
  // configure() made during the wait decides the outcome.
  deliver(s.behaviour.updateSeconds, [completion = std::move(completion)] {
    ConsentState& st = state();
    if (st.behaviour.updateFails) {
      note("update failed");
      if (completion)
        completion(ConsentError{1, "Consent: information update failed: the service could not be reached"});
      return;
    }
    // A status already known, such as Obtained from the form, is not overwritten by a further
    // update.
    if (st.status == ConsentStatus::Unknown) st.status = st.behaviour.resolvedStatus;
    st.updated = true;
    note("update done, status " + consentStatusText(st.status));
    if (completion) completion(std::nullopt);
  });
}

bool ConsentInformation::isConsentFormAvailable() {
  ConsentState& s = state();
  s.contacted = true;
  bool available = s.updated && s.behaviour.formAvailable;
  note(std::string("form available ") + (available ? "yes" : "no"));
  return available;
}

void ConsentInformation::loadConsentForm(LoadCompletion completion) {
  state().contacted = true;
  note("load form");
  deliver(state().behaviour.loadSeconds, [completion = std::move(completion)] {
    ConsentState& st = state();
    std::optional<ConsentError> error;
    // A configured load failure wins, giving code 2 even when no update has succeeded; code 4 is
    // left for a missing update or a behaviour without a form.
    if (st.behaviour.loadFails)
      error = ConsentError{2, "Consent: the consent form failed to load"};
    else if (!st.updated || !st.behaviour.formAvailable)
      error = ConsentError{4, "Consent: no consent form is available"};
    if (error) {
      note("load failed");
      if (completion) completion(nullptr, error);
      return;
    }
    note("load done");
    if (completion) completion(std::make_shared<ConsentForm>(), std::nullopt);
  });
}

// The live status is stored apart from the behaviour, so both are written. updated stays as it
// was: a form unlocked earlier remains so if the new behaviour offers one.
void ConsentInformation::configure(const ConsentBehaviour& behaviour) {
  state().behaviour = behaviour;
  state().status = behaviour.status;
}

const ConsentBehaviour& ConsentInformation::behaviour() { return state().behaviour; }

const Journal& ConsentInformation::journal() { return state().journal; }

bool ConsentInformation::contacted() { return state().contacted; }

// The generation is carried across the wipe and raised. If it fell back to 0 with the rest, an
// event stamped 0 before the reset would match again and run.
void ConsentInformation::reset() {
  ConsentState& s = state();
  uint64_t generation = s.generation + 1;
  s = ConsentState{};
  s.generation = generation;
}

void ConsentInformation::setStatus(ConsentStatus status) { state().status = status; }

}  // namespace sdk
