/*
 * Checks the consent service from two sides: the text flag that sets its behaviour, and the
 * delayed calls that update the status, load a form and show it. The flag tests turn text straight
 * into a ConsentBehaviour. The service tests configure the shared ConsentInformation, then advance
 * the fixture's clock, because a completion arrives only as frames pass. An update has to be
 * answered before a form can be loaded, and a form has to be loaded before it is shown.
 */
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "sdk/consent/ConsentBehaviour.h"
#include "sdk/consent/ConsentForm.h"
#include "sdk/consent/ConsentInformation.h"
#include "tests/frontend/FrontendTestSupport.h"

using namespace fronttest;
using namespace sdk;

namespace {

// One flag text with the behaviour it must give. formAvailable has the opposite sense to its word:
// it is true unless the text contains "no-form".
struct FlagCase {
  const char* text;
  ConsentStatus status;
  ConsentFormAction action;
  bool updateFails, loadFails, formAvailable;
};

TEST(ConsentFlagTest, EveryWordOfTheFlagIsRead) {
  // The first word is the status, as a digit or a name, and later words follow a colon or a comma,
  // mixed freely. A word left out keeps its default: Ask, no failures, a form available. So
  // "0,consent:load-error,no-form" changes the action and two of the three flags, but not
  // updateFails.
  const std::vector<FlagCase> cases = {
      {"0", ConsentStatus::Unknown, ConsentFormAction::Ask, false, false, true},
      {"unknown:consent", ConsentStatus::Unknown, ConsentFormAction::Consent, false, false, true},
      {"1", ConsentStatus::NotRequired, ConsentFormAction::Ask, false, false, true},
      {"not-required", ConsentStatus::NotRequired, ConsentFormAction::Ask, false, false, true},
      {"required,close", ConsentStatus::Required, ConsentFormAction::Close, false, false, true},
      {"2:error", ConsentStatus::Required, ConsentFormAction::Error, false, false, true},
      {"obtained", ConsentStatus::Obtained, ConsentFormAction::Ask, false, false, true},
      {"3:ask", ConsentStatus::Obtained, ConsentFormAction::Ask, false, false, true},
      {"0:update-error", ConsentStatus::Unknown, ConsentFormAction::Ask, true, false, true},
      {"0,consent:load-error,no-form", ConsentStatus::Unknown, ConsentFormAction::Consent, false, true, false},
  };
  for (const FlagCase& c : cases) {
    SCOPED_TRACE(c.text);
    ConsentBehaviour b;
    std::string error;
    ASSERT_TRUE(tryParseConsentFlag(c.text, b, error)) << error;
    EXPECT_EQ(b.status, c.status);
    EXPECT_EQ(b.formAction, c.action);
    EXPECT_EQ(b.updateFails, c.updateFails);
    EXPECT_EQ(b.loadFails, c.loadFails);
    EXPECT_EQ(b.formAvailable, c.formAvailable);
    // The shorter parser must agree with the one that reports errors, so a change to the grammar
    // has to reach both.
    EXPECT_EQ(parseConsentFlag(c.text), b);
  }
}

TEST(ConsentFlagTest, AFlagThatDoesNotParseNamesTheWordAndKeepsTheDefault) {
  struct Bad {
    const char* text;
    const char* message;
  };
  // An empty word is refused rather than skipped: "required::consent" has nothing between its
  // colons. Empty text fails earlier, for want of a status.
  for (Bad c :
       {Bad{"", "--consent needs a status"}, Bad{"4", "unknown status '4'"}, Bad{"maybe", "unknown status 'maybe'"},
        Bad{"required:dance", "unknown word 'dance'"}, Bad{"required::consent", "unknown word ''"}}) {
    SCOPED_TRACE(c.text);
    ConsentBehaviour b;
    // Starting from a non-default status exposes a partial write. "required:dance" has a good
    // first word, yet Required must not be stored when the second word fails.
    b.status = ConsentStatus::Obtained;
    std::string error;
    EXPECT_FALSE(tryParseConsentFlag(c.text, b, error));
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
    EXPECT_EQ(b.status, ConsentStatus::Obtained) << "left untouched";
    engine::LogCapture log;
    // This parser has no error parameter, so a failure shows as the default behaviour together
    // with a log line.
    EXPECT_EQ(parseConsentFlag(c.text), ConsentBehaviour{});
    EXPECT_TRUE(log.contains("Consent: --consent")) << "logged";
  }
}

class ConsentServiceTest : public FrontendTest {};

TEST_F(ConsentServiceTest, ACompletionComesOnceAfterItsLatencyNeverInsideTheCall) {
  ConsentBehaviour b;
  b.updateSeconds = 0.5;
  ConsentInformation::configure(b);
  int calls = 0;
  // Starts with an error in place, so an empty value at the end proves that the callback assigned
  // it.
  std::optional<ConsentError> got{ConsentError{99, "unset"}};
  ConsentInformation::requestConsentInfoUpdate({}, [&](std::optional<ConsentError> e) {
    ++calls;
    got = e;
  });
  EXPECT_EQ(calls, 0);
  // Stops about 0.05 short of the 0.5 latency to show that nothing comes early. The further second
  // then passes the due time and would also reveal a repeated completion.
  runUntil([&] { return now() >= 0.45; }, 1);
  EXPECT_EQ(calls, 0);
  runFor(1);
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(got.has_value());
  EXPECT_EQ(ConsentInformation::consentStatus(), ConsentStatus::Required) << "the unknown status was resolved";
}

TEST_F(ConsentServiceTest, TheUpdateResolvesOnlyAnUnknownStatus) {
  struct Case {
    ConsentStatus before, resolved, after;
  };
  // The last two cases set a resolved status that differs from the known one, so a service that
  // applied it regardless would be caught.
  for (Case c : {Case{ConsentStatus::Unknown, ConsentStatus::Required, ConsentStatus::Required},
                 Case{ConsentStatus::Unknown, ConsentStatus::NotRequired, ConsentStatus::NotRequired},
                 Case{ConsentStatus::Obtained, ConsentStatus::Required, ConsentStatus::Obtained},
                 Case{ConsentStatus::NotRequired, ConsentStatus::Required, ConsentStatus::NotRequired}}) {
    // The service keeps its state between passes. Without a relaunch, the form made available by
    // the previous case would fail the check made before the update.
    relaunch();
    ConsentBehaviour b;
    b.status = c.before;
    b.resolvedStatus = c.resolved;
    ConsentInformation::configure(b);
    EXPECT_FALSE(ConsentInformation::isConsentFormAvailable()) << "no form before an update";
    // The update is requested with an empty completion and must still change the status.
    ConsentInformation::requestConsentInfoUpdate({}, {});
    runFor(1);
    EXPECT_EQ(ConsentInformation::consentStatus(), c.after);
    EXPECT_TRUE(ConsentInformation::isConsentFormAvailable());
  }
}

TEST_F(ConsentServiceTest, AFormIsShownOnlyOnce) {
  ConsentBehaviour b;
  // With Close the form ends without input from the test, and the status is still Required
  // afterwards.
  b.formAction = ConsentFormAction::Close;
  ConsentInformation::configure(b);
  ConsentInformation::requestConsentInfoUpdate({}, {});
  runFor(1);
  std::shared_ptr<ConsentForm> form;
  ConsentInformation::loadConsentForm([&](std::shared_ptr<ConsentForm> f, std::optional<ConsentError> e) {
    EXPECT_FALSE(e.has_value());
    form = f;
  });
  runFor(1);
  ASSERT_NE(form, nullptr);
  std::vector<std::optional<ConsentError>> results;
  // Both callbacks append to one vector, so the position of a result tells the order of the
  // answers, not which show was called first.
  form->show([&](std::optional<ConsentError> e) { results.push_back(e); });
  form->show([&](std::optional<ConsentError> e) { results.push_back(e); });
  runFor(2);
  ASSERT_EQ(results.size(), 2u);
  ASSERT_TRUE(results[0].has_value());
  EXPECT_EQ(results[0]->message, "Consent: this consent form was already shown")
      << "the refused second show answers first";
  EXPECT_FALSE(results[1].has_value()) << "the first show ends when the user closes the form";
  EXPECT_EQ(ConsentInformation::consentStatus(), ConsentStatus::Required);
}

TEST_F(ConsentServiceTest, AFormAskedForBeforeTheUpdateHasAnsweredIsNotAvailable) {
  ConsentInformation::requestConsentInfoUpdate({}, {});
  std::optional<ConsentError> error;
  // Starts as a real form, so a null pointer afterwards shows that the callback ran and handed
  // over none.
  std::shared_ptr<ConsentForm> form = std::make_shared<ConsentForm>();
  // No frame has run since the update was requested, so its answer is still on its way when the
  // form is asked for.
  ConsentInformation::loadConsentForm([&](std::shared_ptr<ConsentForm> f, std::optional<ConsentError> e) {
    form = f;
    error = e;
  });
  runFor(1);
  EXPECT_EQ(form, nullptr);
  ASSERT_TRUE(error.has_value());
  EXPECT_EQ(error->message, "Consent: no consent form is available");
}

TEST_F(ConsentServiceTest, AFreshLaunchDropsCompletionsStillOnTheirWay) {
  int calls = 0;
  ConsentInformation::requestConsentInfoUpdate({}, [&](std::optional<ConsentError>) { ++calls; });
  // The reset comes before any frame, while the completion is still pending. It also clears the
  // journal and the contacted state, so the request leaves no trace.
  ConsentInformation::reset();
  EXPECT_FALSE(ConsentInformation::contacted());
  runFor(1);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(ConsentInformation::journal().entries().size(), 0u);
}

}  // namespace
