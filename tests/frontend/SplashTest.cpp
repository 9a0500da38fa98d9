/*
 * Drives the entry scene with a simulated clock, network and consent service, and checks whether
 * the player ends at the privacy panel or moves on to the scene called Loading. A test first fixes
 * the conditions (stored values, online state, consent behaviour), then launches scene 0, lets
 * frames run and reads back the panels, the scene, the stored PTC value, the log and the service's
 * journal. The consent outcomes are rows of one table, played one after another by a single test.
 * That test and others that loop relaunch and clear the store in each round, because the fixture's
 * state is shared between rounds.
 */
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/platform/AddressOpener.h"
#include "engine/platform/AppConfig.h"
#include "game/session/SettingsKeys.h"
#include "sdk/consent/ConsentInformation.h"
#include "tests/frontend/FrontendTestSupport.h"
#include "tests/support/TestSupport.h"

using namespace fronttest;
using sdk::ConsentBehaviour;
using sdk::ConsentFormAction;
using sdk::ConsentInformation;
using sdk::ConsentStatus;

namespace {

// Set the network, the store and the consent behaviour before calling settle, since it launches
// the scene itself.
class SplashTest : public FrontendTest {
 protected:
  /// Plays the entry scene until the privacy panel shows or scene 1 is reached.
  void settle() {
    launch(0);
    // Stops at whichever end comes first, so callers must still check which one it was. A failed
    // ASSERT leaves only this helper; the calling test carries on with its own checks.
    ASSERT_TRUE(runUntil([&] { return shown("PrivacyP") || scene() == "Loading"; }, 10));
  }
};

TEST_F(SplashTest, FirstStartOfflineAsksForThePrivacyTermsAndMovesOnAfterAccept) {
  launch(0);
  runFor(0.05);
  EXPECT_TRUE(shown("PrivacyP"));
  EXPECT_FALSE(ConsentInformation::contacted()) << "without a network the consent service is not asked";
  // Five more seconds without input show that no timer dismisses the panel or accepts the terms.
  runFor(5);
  EXPECT_EQ(scene(), "Splash") << "the panel waits for the player";
  EXPECT_EQ(stored("PTC"), 0);

  click("Accept");
  EXPECT_EQ(stored("PTC"), 1);
  EXPECT_FALSE(shown("PrivacyP"));
  ASSERT_TRUE(runUntilScene("Loading", 1)) << ::testing::PrintToString(lines());
  double loadingStart = now();
  ASSERT_TRUE(runUntilScene("Menu", 12));
  double took = now() - loadingStart;
  // The upper bound of 9.3 leaves 0.3 s for frame steps and scene changes, so a fourth 3 s step
  // would fail just as a missing one would.
  EXPECT_GE(took, 9.0) << "three fake steps of 3 s of real time";
  EXPECT_LT(took, 9.3);
}

TEST_F(SplashTest, NextStartOfflinePassesAtOnceWithoutThePanel) {
  // Has to be stored before the launch, so that the splash starts with the terms already accepted.
  storeValue("PTC", 1);
  launch(0);
  // Latched on each poll, because a panel that showed briefly and closed again would be missed by
  // a check made only at the end.
  bool panelSeen = false;
  ASSERT_TRUE(runUntil(
      [&] {
        panelSeen = panelSeen || shown("PrivacyP");
        return scene() == "Loading";
      },
      0.5));
  EXPECT_FALSE(panelSeen);
  // 0.01 s to the acceptance, 0.01 s to the load, 0.01 s of overlay, then the load's frame.
  EXPECT_LT(now(), 0.1);
  EXPECT_TRUE(shown("Background")) << "scene 1 is on screen";
}

TEST_F(SplashTest, ThePanelsLinksOpenTheShippedPagesUnlessAnAddressIsConfigured) {
  const auto pages = testsupport::sourceDir() / "assets" / "pages";
  for (const char* page : {"privacy.html", "terms.html"})
    EXPECT_TRUE(std::filesystem::is_regular_file(pages / page)) << page;
  launch(0);
  runFor(0.05);
  click("Privacy Policy");
  click("Terms and Conditions");
  // Comparing whole vectors checks the click order too, and that each click opened exactly one
  // address.
  EXPECT_EQ(platform.openedURLs, (std::vector<std::string>{engine::fileAddress(pages / "privacy.html"),
                                                           engine::fileAddress(pages / "terms.html")}))
      << "the shipped config leaves both addresses empty";
  for (const std::string& url : platform.openedURLs) EXPECT_TRUE(engine::isOpenableAddress(url)) << url;
  EXPECT_EQ(scene(), "Splash");

  // A published build names its pages in the config; those open instead.
  platform.openedURLs.clear();
  engine::AppConfig config;
  config.addresses = {{"privacyPolicy", "https://example.org/privacy"},
                      {"termsAndConditions", "https://example.org/terms"}};
  // Set while the panel is already open and with no relaunch, so the links have to look up their
  // address at the click.
  engine::setAppConfig(config);
  click("Privacy Policy");
  click("Terms and Conditions");
  EXPECT_EQ(platform.openedURLs,
            (std::vector<std::string>{"https://example.org/privacy", "https://example.org/terms"}));
}

struct ConsentCase {
  const char* name;
  bool online;
  // Written to the store only when nonzero; 0 leaves the key absent, as on a first start.
  int ptc;
  ConsentBehaviour behaviour;
  bool privacyPanel;    // the local privacy-terms panel is what the player ends up seeing
  bool consentAsked;    // the consent service was contacted at all
  const char* logLine;  // an error line the splash writes, or ""
};

// The default action means a row that names just a status has its form answered with consent, if a
// form comes up at all.
ConsentBehaviour with(ConsentStatus status, ConsentFormAction action = ConsentFormAction::Consent) {
  ConsentBehaviour b;
  b.status = status;
  b.formAction = action;
  return b;
}

// Takes the absence of a form and stores its presence: failing(false, false, true) gives
// formAvailable = false with both requests succeeding. The status stays Unknown, so the terms are
// not settled by an earlier consent.
ConsentBehaviour failing(bool update, bool load, bool noForm) {
  ConsentBehaviour b = with(ConsentStatus::Unknown);
  b.updateFails = update;
  b.loadFails = load;
  b.formAvailable = !noForm;
  return b;
}

// Only consent, given now or obtained earlier, replaces the local panel. A form that is closed,
// not required, missing or broken falls back to it, and terms already stored skip the service
// altogether, online or not.
const std::vector<ConsentCase> kConsentCases = {
    {"consent given in the form", true, 0, with(ConsentStatus::Unknown), false, true, ""},
    {"form closed without consent", true, 0, with(ConsentStatus::Unknown, ConsentFormAction::Close), true, true, ""},
    {"status 1, not required", true, 0, with(ConsentStatus::NotRequired), true, true, ""},
    {"status 3, obtained earlier", true, 0, with(ConsentStatus::Obtained), false, true, ""},
    {"status 2 and consent", true, 0, with(ConsentStatus::Required), false, true, ""},
    {"terms accepted earlier", true, 1, with(ConsentStatus::Required, ConsentFormAction::Close), false, false, ""},
    {"offline, terms accepted earlier", false, 1, with(ConsentStatus::Required), false, false, ""},
    {"update fails", true, 0, failing(true, false, false), true, true,
     "Consent: information update failed: the service could not be reached"},
    {"form fails to load", true, 0, failing(false, true, false), true, true,
     "Consent: the consent form failed to load"},
    {"no form available", true, 0, failing(false, false, true), true, true, ""},
    {"form fails to show", true, 0, with(ConsentStatus::Unknown, ConsentFormAction::Error), true, true,
     "Consent: the consent form could not be shown"},
};

TEST_F(SplashTest, EveryConsentPathEndsInThePanelOrInScene1) {
  for (const ConsentCase& c : kConsentCases) {
    SCOPED_TRACE(c.name);
    relaunch();
    // The log outlives a relaunch within this test, so errors from an earlier row would otherwise
    // fail the rows that expect none.
    log.clear();
    store.clear();
    if (c.ptc) storeValue("PTC", c.ptc);
    setOnline(c.online);
    // Comes before settle, which launches the scene and thereby starts the consent requests.
    ConsentInformation::configure(c.behaviour);
    settle();
    EXPECT_EQ(shown("PrivacyP"), c.privacyPanel);
    EXPECT_EQ(ConsentInformation::contacted(), c.consentAsked);
    if (c.privacyPanel) {
      EXPECT_EQ(stored("PTC"), 0) << "nothing is accepted until the player presses accept";
      click("Accept");
      EXPECT_TRUE(runUntilScene("Loading", 1));
    }
    // Checked on both routes: after the press on Accept, and where consent or earlier terms let
    // the splash pass without a panel.
    EXPECT_EQ(stored("PTC"), 1) << "every pass records the acceptance";
    // An empty logLine is a demand of its own: no entry of level Error may have been written
    // during this row.
    if (*c.logLine)
      EXPECT_TRUE(log.has(c.logLine)) << c.logLine;
    else
      EXPECT_EQ(std::count_if(log.entries().begin(), log.entries().end(),
                              [](auto& e) { return e.level == engine::LogLevel::Error; }),
                0);
  }
}

TEST_F(SplashTest, TheUpdateIsAskedForWithTheUnderAgeTagOff) {
  setOnline(true);
  ConsentInformation::configure(with(ConsentStatus::Unknown));
  settle();
  // Searches by the text before the value, so a request with the wrong tag is still found and its
  // full text appears in the failure message. The size check also catches a second request.
  auto updates = ConsentInformation::journal().find("update underAge=");
  ASSERT_EQ(updates.size(), 1u);
  EXPECT_EQ(updates[0].text, "update underAge=false");
  EXPECT_EQ(ConsentInformation::journal().count("show form"), 1);
}

TEST_F(SplashTest, TheFormOnScreenWaitsForThePlayersChoice) {
  struct Case {
    const char* button;
    bool privacyPanel;
  };
  for (Case c : {Case{"Consent", false}, Case{"Do Not Consent", true}}) {
    SCOPED_TRACE(c.button);
    relaunch();
    store.clear();
    setOnline(true);
    // Ask leaves the form open for a click, where the other actions answer it without the player.
    ConsentInformation::configure(with(ConsentStatus::Unknown, ConsentFormAction::Ask));
    launch(0);
    ASSERT_TRUE(runUntil([&] { return shown("Consent Form"); }, 2));
    runFor(3);
    EXPECT_TRUE(shown("Consent Form")) << "the form stays until answered";
    EXPECT_EQ(scene(), "Splash");
    click(c.button);
    ASSERT_TRUE(runUntil([&] { return shown("PrivacyP") || scene() == "Loading"; }, 2));
    EXPECT_FALSE(shown("Consent Form"));
    EXPECT_EQ(shown("PrivacyP"), c.privacyPanel);
    // Compares two truths: after Consent the status is Obtained and no panel shows, after Do Not
    // Consent neither holds.
    EXPECT_EQ(ConsentInformation::consentStatus() == ConsentStatus::Obtained, !c.privacyPanel);
  }
}

TEST_F(SplashTest, ACompletionArrivingAfterTheSplashIsGoneChangesNothing) {
  setOnline(true);
  ConsentBehaviour slow = with(ConsentStatus::Unknown);
  // The scene is replaced at about 0.5 s and the test runs on to about 6.5 s, so the answer due at
  // 5 s arrives while the menu is up.
  slow.updateSeconds = 5;
  ConsentInformation::configure(slow);
  launch(0);
  runFor(0.5);
  launch(2);  // the scene is replaced before the service answers
  runFor(6);
  EXPECT_EQ(scene(), "Menu");
  // Proves that the late answer really came; without this, the zero count of form loads could just
  // mean the wait was too short.
  EXPECT_EQ(ConsentInformation::journal().count("update done"), 1);
  EXPECT_EQ(ConsentInformation::journal().count("load form"), 0) << "no splash was left to go on";
}

}  // namespace
