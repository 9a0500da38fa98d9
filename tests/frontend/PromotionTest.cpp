/*
 * Checks the promotion button, which cycles through a list of games and opens the link of the one
 * on show, and the sharing and store buttons, whose texts and addresses come from the app config.
 * The promotion tests mostly build a button in code, let time pass, and compare its sprite with
 * the addresses recorded in platform.openedURLs. The sharing tests install an activity that
 * records, throws or acts as the desktop, then call the component directly. Config and current
 * activity are global, so they are set before the call under test. The last test loads the
 * promotion list from a scene file and checks which shapes are accepted.
 */
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/platform/Activity.h"
#include "engine/platform/AddressOpener.h"
#include "engine/platform/AppConfig.h"
#include "engine/platform/Clipboard.h"
#include "engine/platform/DesktopActivity.h"
#include "engine/platform/Intent.h"
#include "engine/scene/AssetsRoot.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "game/frontend/CpIcon.h"
#include "game/frontend/SocialSharing.h"
#include "tests/frontend/FrontendTestSupport.h"
#include "tests/support/TestSupport.h"

using namespace fronttest;
using engine::GameObject;

namespace {

// Product, id and store prefix vary by test while the other addresses stay fixed. promoGame1 has
// an address and promoGame2 is left out, which gives the link test both a known and an unknown
// key.
engine::AppConfig config(const std::string& product, const std::string& id, const std::string& prefix) {
  engine::AppConfig c;
  c.productName = product;
  c.applicationIdentifier = id;
  c.addresses = {{"storePagePrefix", prefix},
                 {"privacyPolicy", "https://example.org/privacy"},
                 {"publisherPage", "https://store.example/dev?id=Publisher"},
                 {"promoGame1", "https://store.example/app?id=racer"}};
  return c;
}

// Holds the one button under test. promotion() sets it, so sprite() and press() may be called only
// afterwards.
class PromotionTest : public FrontendTest {
 protected:
  /// A promotion button built in code with the given entries; Start runs on the next frame.
  CpIcon& promotion(std::vector<CpData> entries) {
    // Created dormant so that the button and the list are in place before the component wakes; on
    // an active object it could begin with empty fields.
    GameObject& go = world->createDormant("Promo");
    go.addComponent<engine::Image>();
    button = &go.addComponent<engine::Button>();
    auto& icon = go.addComponent<CpIcon>();
    icon.iconButton = button;
    icon.cpdata = std::move(entries);
    world->wake(go);
    return icon;
  }
  std::string sprite() const { return button->getComponent<engine::Image>()->sprite; }
  void press() { button->click(); }

  engine::Button* button = nullptr;
};

const std::vector<CpData> kThree = {
    {"icon-a", "https://a.example"}, {"icon-b", "https://b.example"}, {"icon-c", "https://c.example"}};

// Times count from the start of the run, with switches at 5, 10, 15 and 20 s. Sampling 0.1 s
// around them gives a, a, b, b, c, c, then a again at 15.1 s and b at 20.1 s, which shows the wrap
// to the first entry. The samples have to ascend, because runUntil only moves time forward.
TEST_F(PromotionTest, EachGameShowsForFiveSecondsOfRealTimeInOrderEndlessly) {
  promotion(kThree);
  frame();
  std::vector<std::string> shownAt;
  for (double t : {0.1, 4.9, 5.1, 9.9, 10.1, 14.9, 15.1, 20.1}) {
    runUntil([&] { return now() >= t; }, 30);
    shownAt.push_back(sprite());
  }
  EXPECT_EQ(shownAt,
            (std::vector<std::string>{"icon-a", "icon-a", "icon-b", "icon-b", "icon-c", "icon-c", "icon-a", "icon-b"}));
}

TEST_F(PromotionTest, TheCycleGoesOnWhileTheGameIsPaused) {
  promotion(kThree);
  frame();
  // A wait on scaled time would never end at scale 0, so reaching the second icon after 5.2 s
  // shows that the cycle follows real time.
  engine::Time::setTimeScale(0);
  runFor(5.2);
  EXPECT_EQ(sprite(), "icon-b");
}

TEST_F(PromotionTest, APressOpensTheGameShownAtThatMoment) {
  promotion(kThree);
  frame();
  runUntil([&] { return now() >= 4.9; }, 6);
  // A press in every frame up to the switch and one after it.
  std::vector<std::string> showing;
  for (;;) {
    // The sprite is read before the press, so showing[i] is the icon on screen when openedURLs[i]
    // was opened.
    showing.push_back(sprite());
    press();
    // Leaves after the first press on the second icon, so the list ends in exactly one icon-b.
    if (sprite() != "icon-a") break;
    frame();
  }
  // Equal sizes mean one address per press; a handler left over from the previous game would add
  // another.
  ASSERT_EQ(platform.openedURLs.size(), showing.size());
  for (size_t i = 0; i < showing.size(); ++i)
    EXPECT_EQ(platform.openedURLs[i], showing[i] == "icon-a" ? "https://a.example" : "https://b.example") << i;
  ASSERT_GE(showing.size(), 2u);
  EXPECT_EQ(showing[showing.size() - 2], "icon-a") << "the last press before the switch opens the first game";
  EXPECT_EQ(showing.back(), "icon-b");
  EXPECT_EQ(button->onClick.listenerCount(), 1) << "the previous game's handler is gone";
}

TEST_F(PromotionTest, OneEntryIsShownForeverAndReappliedEveryFiveSeconds) {
  promotion({{"icon-only", "https://only.example"}});
  frame();
  for (int i = 1; i <= 4; ++i) {
    // Overwriting the sprite makes the reapplied icon visible: with a single entry it would
    // otherwise look the same whether or not the cycle went on.
    button->getComponent<engine::Image>()->sprite = "scribbled";
    runFor(5);
    EXPECT_EQ(sprite(), "icon-only") << i;
    EXPECT_EQ(button->onClick.listenerCount(), 1);
  }
  press();
  EXPECT_EQ(platform.openedURLs, (std::vector<std::string>{"https://only.example"}));
}

TEST_F(PromotionTest, AnEmptyListShowsNothingAndNeverSpins) {
  button = nullptr;
  auto& icon = promotion({});
  // A sprite and a listener are planted before the first frame, so the empty sprite and the zero
  // count below show that they were cleared and not just missing from the start.
  button->getComponent<engine::Image>()->sprite = "placeholder";
  button->onClick.addListener([] {});
  size_t before = world->runningRoutineCount();
  frame();
  EXPECT_EQ(world->runningRoutineCount(), before) << "no routine is left running";
  EXPECT_EQ(sprite(), "");
  EXPECT_EQ(button->onClick.listenerCount(), 0);
  EXPECT_TRUE(log.has("CpIcon: the promotion list is empty; the button shows nothing"));
  runFor(12);
  press();
  EXPECT_TRUE(platform.openedURLs.empty());
  EXPECT_TRUE(icon.cpdata.empty());
}

TEST_F(PromotionTest, ALinkWithoutSchemeNamesAnAddressOfTheConfig) {
  engine::setAppConfig(config("Stick City", "city.stick.game", ""));
  promotion({{"icon-racer", "promoGame1"}, {"icon-none", "promoGame2"}});
  frame();
  // The first press looks up promoGame1 in the config. After 5.05 s the second entry is on show
  // and its key has no address, so two presses open one page.
  press();
  runFor(5.05);
  press();
  EXPECT_EQ(platform.openedURLs, (std::vector<std::string>{"https://store.example/app?id=racer"}))
      << "a key the config leaves out opens nothing";
}

TEST_F(PromotionTest, TheMenusPromotionButtonOpensNothingWithTheShippedConfig) {
  launch(2);
  frame();
  click("Easy");
  EXPECT_EQ(find("Promotion")->getComponent<engine::Image>()->sprite, "promo-racer");
  click("Promotion");
  EXPECT_TRUE(platform.openedURLs.empty()) << "the shipped addresses are empty";
}

// Keeps a copy of each intent instead of starting anything, so a test can inspect it after the
// call has returned.
class RecordingActivity : public engine::Activity {
 public:
  void startActivity(const engine::Intent& intent) override { started.push_back(intent); }
  std::vector<engine::Intent> started;
};

// Plays a platform that cannot share, to take ShareAapp down its error path.
class ThrowingActivity : public engine::Activity {
 public:
  void startActivity(const engine::Intent&) override { throw engine::PlatformError("no app can share this"); }
};

class SharingTest : public FrontendTest {
 protected:
  // The activities are locals of the test bodies and are registered by address; clearing the
  // pointer keeps a later test from reaching one that is gone.
  ~SharingTest() override { engine::setCurrentActivity(nullptr); }
  SocialSharing& sharing() {
    GameObject& go = world->createObject("Social");
    return go.addComponent<SocialSharing>();
  }
};

struct ShareCase {
  const char* product;
  const char* id;
  const char* prefix;
  const char* text;
};

TEST_F(SharingTest, TheShareTextNamesTheProductAndItsStorePage) {
  const std::vector<ShareCase> cases = {
      {"Hero", "com.hero",
       "https://play.example/store?id=", "Check out Hero? \nhttps://play.example/store?id=com.hero"},
      {"Stick City", "city.stick.game", "https://s.example/",
       "Check out Stick City? \nhttps://s.example/city.stick.game"},
      {"Hero", "com.hero", "", "Check out Hero? \ncom.hero"},
  };
  for (const ShareCase& c : cases) {
    SCOPED_TRACE(c.product);
    engine::setAppConfig(config(c.product, c.id, c.prefix));
    EXPECT_EQ(SocialSharing::shareText(), c.text);
  }
}

TEST_F(SharingTest, ShareGoesThroughAChooserOfAPlainTextSend) {
  engine::setAppConfig(config("Hero", "com.hero", "https://play.example/store?id="));
  RecordingActivity activity;
  engine::setCurrentActivity(&activity);
  sharing().ShareAapp();
  ASSERT_EQ(activity.started.size(), 1u);
  const engine::Intent& chooser = activity.started[0];
  EXPECT_EQ(chooser.action(), engine::Intent::ACTION_CHOOSER);
  EXPECT_EQ(chooser.extra(engine::Intent::EXTRA_TITLE), "Share");
  // The chooser wraps the send intent as its target: the text and its type travel there, while the
  // chooser itself carries the title.
  ASSERT_NE(chooser.target(), nullptr);
  EXPECT_EQ(chooser.target()->action(), "android.intent.action.SEND");
  EXPECT_EQ(chooser.target()->type(), "text/plain");
  EXPECT_EQ(chooser.target()->extra("android.intent.extra.TEXT"),
            "Check out Hero? \nhttps://play.example/store?id=com.hero");
}

TEST_F(SharingTest, TheDesktopShareSheetShowsTheTextAndCopiesIt) {
  engine::setAppConfig(config("Hero", "com.hero", "https://play.example/store?id="));
  engine::DesktopActivity desktop;
  engine::setCurrentActivity(&desktop);
  sharing().ShareAapp();
  std::string text = "Check out Hero? \nhttps://play.example/store?id=com.hero";
  EXPECT_EQ(desktop.sharedTexts(), (std::vector<std::string>{text}));
  EXPECT_EQ(engine::Clipboard::lastText(), text);
  EXPECT_FALSE(desktop.lastReachedClipboard()) << "a headless run has no system clipboard: recorded only";
  EXPECT_TRUE(log.has("Platform: share " + text));
}

TEST_F(SharingTest, AFailingShareIsLoggedAndChangesNothing) {
  ThrowingActivity broken;
  engine::setCurrentActivity(&broken);
  auto& s = sharing();
  // An exception leaving this call would fail the test, so the log line below is written by a
  // handler inside the component.
  s.ShareAapp();
  EXPECT_TRUE(log.has("SocialSharing: sharing failed: no app can share this"));
  frame();
  EXPECT_FALSE(s.gameObject().isDestroying());
}

TEST_F(SharingTest, TheStoreButtonsOpenTheConfiguredPages) {
  struct Case {
    const char* prefix;
    std::vector<std::string> opened;
  };
  for (const Case& c : {Case{"https://play.example/store?id=",
                             {"https://example.org/privacy", "https://store.example/dev?id=Publisher",
                              "https://play.example/store?id=city.stick.game"}},
                        Case{"", {"https://example.org/privacy", "https://store.example/dev?id=Publisher"}}}) {
    SCOPED_TRACE(c.prefix);
    // The recorded addresses outlive a case, so those of the first are dropped before the second.
    platform.openedURLs.clear();
    engine::setAppConfig(config("Stick City", "city.stick.game", c.prefix));
    auto& s = sharing();
    s.PrivacyPolicy();
    s.MoreApps();
    // This opens prefix plus id, and nothing when the prefix is empty, unlike shareText, which
    // then still gives the id.
    s.RateUS();
    EXPECT_EQ(platform.openedURLs, c.opened) << "no store prefix: no store page to rate on";
  }
}

TEST_F(SharingTest, TheShippedConfigOpensOnlyTheShippedPrivacyPageAndNamesTheGame) {
  auto& s = sharing();
  s.PrivacyPolicy();
  s.MoreApps();
  s.RateUS();
  EXPECT_EQ(platform.openedURLs,
            std::vector<std::string>{engine::fileAddress(testsupport::sourceDir() / "assets/pages/privacy.html")})
      << "no store address is shipped, so the store buttons open nothing";
  EXPECT_EQ(engine::appConfig().productName, "Stick City");
  EXPECT_EQ(SocialSharing::shareText(), "Check out Stick City? \ncity.stick.game");
}

}  // namespace

namespace {

// A list entry is an array with an icon and a link, both strings. A missing link, the number 3 as
// a link, an object as the entry or a bare string in place of the list is refused, and the whole
// scene with it.
TEST(CpDataFieldTest, AScenesPromotedGameMustBeAnIconAndALink) {
  testsupport::TempDir dir;
  testsupport::writeFile(dir / "scenes/build.json", R"({"scenes": [{"index": 0, "name": "Promo", "file": "p.json"}]})");
  struct Case {
    const char* cpdata;
    bool ok;
  };
  for (Case c :
       {Case{R"([["icon", "https://a.example"]])", true}, Case{R"([["icon"]])", false}, Case{R"([["icon", 3]])", false},
        Case{R"([{"icon": "i", "link": "l"}])", false}, Case{R"("icon")", false}}) {
    SCOPED_TRACE(c.cpdata);
    // CpIcon is the second component of the first object, which is why the expected error path
    // reads /objects/0/components/1.
    testsupport::writeFile(dir / "scenes/p.json", std::string(R"({"objects": [{"id": 1, "name": "Promo", "components": [
      {"type": "Button"}, {"type": "CpIcon", "fields": {"iconButton": 1, "cpdata": )") +
                                                      c.cpdata + "}}]}]}");
    engine::setAssetsRoot(dir.path());
    engine::LogCapture log;
    // A new world per case, so the Promo object loaded by the accepted case cannot turn up in the
    // lookups of the refused ones.
    engine::World world;
    auto errors = world.service<engine::SceneManager>().loadSceneNow(0);
    EXPECT_EQ(errors.empty(), c.ok) << (errors.empty() ? "" : engine::errorTexts(errors).front());
    if (!c.ok) {
      std::string all;
      for (auto& e : engine::errorTexts(errors)) all += e + "\n";
      EXPECT_NE(all.find("assets/scenes/p.json: /objects/0/components/1/fields/cpdata"), std::string::npos) << all;
      EXPECT_EQ(world.find("Promo"), nullptr) << "a scene with an error is not loaded";
    } else {
      auto* icon = world.findObjectOfType<CpIcon>();
      ASSERT_NE(icon, nullptr);
      EXPECT_EQ(icon->cpdata, (std::vector<CpData>{{"icon", "https://a.example"}}));
    }
  }
  // The assets root is global and points into the temporary directory, so it is put back for the
  // tests that follow.
  engine::resetAssetsRoot();
}

}  // namespace
