// Every front-end screen, laid out at two portrait and two landscape sizes with the banner
// strip at the top: no button off screen, under the banner or under another button, no text
// spilling out of its box, under the banner or hard to read on its panel.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/TextLayout.h"
#include "engine/render/UiAtlas.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiHitTest.h"
#include "game/level/LevelController.h"
#include "game/level/ResultSheet.h"
#include "game/level/Timer.h"
#include "game/player/PlayerHealht.h"
#include "sdk/ads/AdOverlay.h"
#include "tests/frontend/FrontendTestSupport.h"

using namespace engine;
using namespace fronttest;

namespace {

struct ScreenSize {
  int width, height;
};
// The first two have the same 9:16 shape and differ only in scale; the last is wider than 16:9, at
// 20:9.
constexpr ScreenSize kSizes[] = {{540, 960}, {1080, 1920}, {1280, 720}, {2400, 1080}};

std::string sizeText(ScreenSize s) { return std::to_string(s.width) + "x" + std::to_string(s.height); }

// The comparisons are strict, so rectangles that only share an edge do not overlap: one from x 0
// to 100 and one starting at 100 give 100 < 100, which is false.
bool overlaps(const Rect& a, const Rect& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// Climbs to the topmost parent; an object without a parent is its own root.
Transform& rootOf(GameObject& go) {
  Transform* t = &go.transform();
  while (t->parent()) t = t->parent();
  return *t;
}

// Relative luminance and contrast ratio as the usual accessibility rules define them.
float luminance(Color c) {
  // Undoes the display curve for each channel: very dark values are scaled in a straight line, the
  // rest follow a power curve.
  auto channel = [](float v) { return v <= 0.03928f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f); };
  return 0.2126f * channel(c.r) + 0.7152f * channel(c.g) + 0.0722f * channel(c.b);
}
// The lighter colour goes on top whichever argument it is, so the order does not matter, and the
// 0.05 keeps the divisor above zero. White on black gives 1.05 / 0.05 = 21, and two equal colours
// give 1.
float contrast(Color a, Color b) {
  float la = luminance(a), lb = luminance(b);
  return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

// The nearest drawn, opaque image below the text in its own branch: what the text sits on.
const Image* backgroundOf(GameObject& text) {
  // Starts at the parent, so an image on the text's own object is not taken for its background.
  // Null means that no such image was found, and the caller then skips the contrast check.
  for (Transform* t = text.transform().parent(); t; t = t->parent())
    if (auto* image = t->gameObject().getComponent<Image>(); image && image->color.a > 0.5f) return image;
  return nullptr;
}

class FrontEndLayoutTest : public FrontendTest {
 protected:
  // A fatal failure in SetUp keeps the test body from running, so no text is measured with an
  // atlas that failed to build.
  void SetUp() override { ASSERT_TRUE(atlas.build()) << "the layout check measures text with the game's own font"; }
  // The screen size is static and checkScreens changes it, so the size found at the start is put
  // back.
  void TearDown() override { Screen::setSize(width0, height0); }

  /// Checks what is on screen now; where names the screen and the size in the messages.
  void check(const std::string& where) {
    // Gathers what is drawn from back to front, drops what lies behind the frontmost full-screen
    // panel, then checks the buttons and texts that remain.
    SCOPED_TRACE(where);
    const Rect screen{0, 0, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
    // The banner has to be open already, as checkScreens sees to; its strip is the area that texts
    // must keep clear of.
    ASSERT_TRUE(banner);
    Transform* bannerStrip = banner->transform().find("Banner");
    ASSERT_NE(bannerStrip, nullptr);
    const Rect strip = bannerStrip->gameObject().getComponent<RectTransform>()->screenRect();
    std::vector<GameObject*> drawn;
    for (Canvas* canvas : UiHitTest::canvases(*world)) {
      // The banner's own canvas is left out, since its parts are not part of the screen under
      // test.
      if (&canvas->gameObject() == banner.get()) continue;
      UiHitTest::drawOrder(*canvas, drawn);
    }
    // What lies behind the frontmost full-screen panel is not on the screen the player sees.
    size_t front = 0;
    // The list runs from back to front, so the last panel that covers the screen wins.
    for (size_t i = 0; i < drawn.size(); ++i)
      if (coversScreen(*drawn[i])) front = i;
    // An index of 0 can mean that nothing covers the screen or that the very first object does, so
    // the first object is tested again.
    if (front > 0 || (!drawn.empty() && coversScreen(*drawn[0]))) {
      // coversScreen accepts an image from half opacity up, but here the panel must be practically
      // opaque. One at 0.8 thus counts as the front screen and then fails for showing what is
      // behind it.
      EXPECT_GE(drawn[front]->getComponent<Image>()->color.a, 0.99f)
          << "what lies behind '" << drawn[front]->name() << "' shows through it";
    }
    // The covering panel itself stays in the list; with front at 0 nothing is removed.
    drawn.erase(drawn.begin(), drawn.begin() + static_cast<std::ptrdiff_t>(front));
    for (GameObject* go : drawn) {
      auto* rt = go->getComponent<RectTransform>();
      if (!rt) continue;
      const Rect r = rt->screenRect();
      // Buttons that cannot be pressed are left out of the position and overlap checks, though a
      // text on the same object is still checked.
      if (auto* button = go->getComponent<Button>(); button && button->canPress()) {
        // Half a pixel of slack absorbs rounding in the layout.
        const bool inside = r.x >= -0.5f && r.y >= -0.5f && r.x + r.width <= screen.width + 0.5f &&
                            r.y + r.height <= screen.height + 0.5f;
        EXPECT_TRUE(inside) << "'" << go->name() << "' is off screen";
        FingerReach reach = UiHitTest::reach(*world, *button);
        if (!reach.reaches && reach.cover) {
          GameObject& cover = *reach.cover;
          EXPECT_NE(&rootOf(cover), &banner->transform()) << "'" << go->name() << "' is under the banner";
          // A cover inside the button itself (a locked level's lock) stands for the button.
          bool coverIsButton = false, ownPart = false;
          // Climbs from the cover to its root, noting whether it passes the button under test and
          // whether it passes any button that can be pressed.
          for (Transform* t = &cover.transform(); t; t = t->parent()) {
            ownPart |= &t->gameObject() == go;
            if (auto* b = t->gameObject().getComponent<Button>(); b && b->canPress()) coverIsButton = true;
          }
          // For a cover inside the button the climb meets the button itself, which would count as
          // a covering button; ownPart cancels that.
          coverIsButton &= !ownPart;
          EXPECT_FALSE(coverIsButton) << "'" << go->name() << "' is under the button '" << cover.name() << "'";
        }
        if (reach.reaches) {
          // Two buttons can both be reachable and still share some area, so their rectangles are
          // compared as well. Buttons that cannot be reached are left out, as they do not compete
          // for the same tap.
          for (GameObject* other : drawn) {
            auto* ob = other->getComponent<Button>();
            if (other == go || !ob || !ob->canPress() || !UiHitTest::reach(*world, *ob).reaches) continue;
            EXPECT_FALSE(overlaps(r, other->getComponent<RectTransform>()->screenRect()))
                << "'" << go->name() << "' and '" << other->name() << "' overlap";
          }
        }
      }
      auto* text = go->getComponent<Text>();
      // Empty or almost transparent text has nothing to read, so neither its fit nor its contrast
      // matters.
      if (!text || text->text.empty() || text->color.a < 0.05f) continue;
      // Font sizes are in canvas units; the scale factor turns them into the pixels in which the
      // rectangle is measured.
      const float px = static_cast<float>(text->fontSize) * rt->scaleFactor();
      for (const GlyphQuad& g : TextLayout::layout(atlas, text->text, px, r, text->alignment, text->bold)) {
        // Each glyph may stand out by one pixel on any side before the text counts as spilling.
        const bool fits = g.screen.x >= r.x - 1 && g.screen.x + g.screen.width <= r.x + r.width + 1 &&
                          g.screen.y >= r.y - 1 && g.screen.y + g.screen.height <= r.y + r.height + 1;
        if (!fits) {
          ADD_FAILURE() << "the text of '" << go->name() << "' (\"" << text->text << "\") spills out of its box";
          // One glyph outside is enough, and stopping here gives one failure for each text instead
          // of one for each letter.
          break;
        }
      }
      EXPECT_FALSE(overlaps(r, strip)) << "the text '" << go->name() << "' is under the banner";
      // Text without an opaque image above it in its branch has no known background, so no
      // contrast is demanded.
      if (const Image* back = backgroundOf(*go)) {
        EXPECT_GE(contrast(text->color, back->color), 3.0f) << "'" << go->name() << "' is hard to read on its panel";
      }
    }
  }

  /// An opaque panel over the whole screen that takes presses: a screen of its own.
  static bool coversScreen(GameObject& go) {
    // A disabled image, one that lets presses through or one below half opacity does not hide a
    // screen, so it must not cut off what lies behind it.
    auto* image = go.getComponent<Image>();
    auto* rt = go.getComponent<RectTransform>();
    if (!image || !rt || !image->enabled() || !image->raycastTarget || image->color.a < 0.5f) return false;
    const Rect r = rt->screenRect();
    return r.x <= 0.5f && r.y <= 0.5f && r.x + r.width >= static_cast<float>(Screen::width()) - 0.5f &&
           r.y + r.height >= static_cast<float>(Screen::height()) - 0.5f;
  }

  /// Runs check on every size for the screens that steps reach from a fresh launch of scene.
  void checkScreens(int scene, const std::vector<std::pair<std::string, std::function<void()>>>& steps) {
    // Each size starts again from an empty store, and its steps then run in order within one
    // launch. A step builds on the screen the one before it left, so steps cannot be reordered or
    // dropped on their own.
    for (ScreenSize size : kSizes) {
      relaunch();
      store.clear();
      // Set before the launch, so the scene comes up at this size from its first frame.
      Screen::setSize(size.width, size.height);
      launch(scene);
      frame();
      banner = sdk::AdOverlay::openBanner("Banner", sdk::AdPosition::Top, sdk::AdSize::banner());
      for (auto& [name, step] : steps) {
        step();
        // One frame lets the step's changes take effect before they are measured.
        frame();
        check(name + " at " + sizeText(size));
      }
      // Closed before the next size relaunches, so two banners are never open together.
      sdk::AdOverlay::close(banner);
    }
  }

  UiAtlas atlas;
  Ref<GameObject> banner;
  // Read when the fixture is constructed, which is before any test changes the size.
  const int width0 = Screen::width(), height0 = Screen::height();
};

TEST_F(FrontEndLayoutTest, SplashAndItsPrivacyPanel) {
  checkScreens(0, {{"splash, privacy panel", [&] { runFor(0.1); }}});
}

TEST_F(FrontEndLayoutTest, LoadingScreens) {
  for (int scene : {1, 3, 6}) {
    SCOPED_TRACE(scene);
    checkScreens(scene, {{"loading", [&] { runFor(0.5); }}});
  }
  // The first loading screen's own privacy-terms panel.
  checkScreens(1, {{"privacy panel over the loading bar", [&] {
                      ASSERT_NE(findAny("PrivacyP"), nullptr);
                      // The panel is switched on by hand, so its layout is checked without playing
                      // the path that leads to it.
                      findAny("PrivacyP")->setActive(true);
                    }}});
}

TEST_F(FrontEndLayoutTest, MenuPanels) {
  checkScreens(2, {{"mode selection", [] {}},
                   {"start panel", [&] { click("Easy"); }},
                   {"exit panel", [&] { click("Exit"); }},
                   {"start panel again", [&] { click("Stay"); }},
                   {"sound settings", [&] { click("Settings"); }},
                   {"sound settings turned down",
                    [&] {
                      click("Music Down");
                      click("Effects Down");
                    }},
                   {"start panel after the settings", [&] { click("Settings Done"); }},
                   {"character selection", [&] { click("Start"); }},
                   {"a locked character", [&] { click("Next"); }},
                   {"not enough coins", [&] { click("Buy 1"); }},
                   {"character selection again", [&] { click("Not Enough OK"); }},
                   {"level selection",
                    [&] {
                      click("Previous");
                      click("Select");
                    }},
                   {"a locked level's notice", [&] { click("Level Lock 2"); }}});
}

// The button under the shown look (buy while it is locked, select once bought) stands below the
// figure's feet, never over its legs.
TEST_F(FrontEndLayoutTest, TheButtonUnderALookLeavesTheFigureClear) {
  for (ScreenSize size : kSizes) {
    SCOPED_TRACE(sizeText(size));
    relaunch();
    store.clear();
    Screen::setSize(size.width, size.height);
    launch(2);
    frame();
    click("Easy");
    click("Start");
    frame();
    for (const char* button : {"Select", "Buy 1"}) {
      SCOPED_TRACE(button);
      if (std::string(button) == "Buy 1") click("Next");
      frame();
      GameObject* shownLook = nullptr;
      for (int i = 0; i < 5 && !shownLook; ++i) shownLook = find("Character " + std::to_string(i));
      ASSERT_NE(shownLook, nullptr);
      ASSERT_TRUE(shown(button));
      const Rect r = find(button)->getComponent<RectTransform>()->screenRect();
      const Camera* cam = Camera::main();
      ASSERT_NE(cam, nullptr);
      // Points up the figure from the soles to the head.
      for (float up = 0.02f; up < 1.8f; up += 0.1f) {
        const Vector3 p = cam->worldToScreenPoint(shownLook->transform().position() + Vector3{0, up, 0});
        EXPECT_FALSE(p.x > r.x && p.x < r.x + r.width && p.y > r.y && p.y < r.y + r.height)
            << "'" << button << "' lies over the figure " << up << " m above its feet";
      }
    }
  }
}

TEST_F(FrontEndLayoutTest, CutSceneCaption) {
  checkScreens(4, {{"cut-scene", [&] { runFor(1.0); }}});
}

// The level screen: its HUD and controls with the objective open, then each panel in turn.
class LevelScreenTest : public FrontEndLayoutTest {
 protected:
  // Switching the targets off stands in for a fight. The result is not immediate, so callers let
  // some seconds pass before they look for the success panel.
  void defeatEveryone() {
    for (GameObject* target : world->findGameObjectsWithTag("Target")) target->setActive(false);
  }
  // Calls the player's game-over method directly, so no damage has to be dealt first.
  void fail() {
    ASSERT_NE(find("Player"), nullptr);
    find("Player")->getComponent<PlayerHealht>()->OverPanel();
  }
  /// Taps Escape as a player does: down and up within the next frame, which this runs.
  void pressEscape() {
    ScriptedInput tap;
    tap.time = now();
    tap.action = ScriptedInput::Action::Key;
    tap.key = KeyCode::Escape;
    input->setScript({tap});
    frame();
  }
};

TEST_F(LevelScreenTest, HudControlsAndPanelsFitEverySize) {
  checkScreens(5, {{"objective open", [&] { runFor(0.5); }},
                   {"playing", [&] { click("ObjectiveCross"); }},
                   {"pause panel", [&] { click("PauseButton"); }},
                   {"sound settings over the pause panel", [&] { click("SoundButton"); }},
                   {"pause panel after the settings", [&] { click("Settings Done"); }},
                   {"playing again", [&] { click("ResumeButton"); }},
                   {"success panel", [&] {
                      defeatEveryone();
                      runFor(7);
                    }}});
  // Needs a launch of its own, because the first walk has already ended its level in success.
  checkScreens(5, {{"failure panel", [&] {
                      runFor(0.5);
                      fail();
                    }}});
}

TEST_F(LevelScreenTest, AResultClosesTheObjectiveAndThePausePanel) {
  for (bool won : {true, false}) {
    SCOPED_TRACE(won ? "won" : "failed");
    relaunch();
    launch(5);
    runFor(0.5);
    // Makes sure that the objective really is open, or its absence after the result would prove
    // nothing.
    ASSERT_TRUE(shown("ObjectivePanel"));
    if (won) {
      defeatEveryone();
      runFor(5);
    } else {
      fail();
      frame();
    }
    EXPECT_TRUE(shown(won ? "SuccessPanel" : "GameOverPanel"));
    EXPECT_FALSE(shown("ObjectivePanel"));
    EXPECT_FALSE(shown("PausePanel"));
  }
}

// The panel's rows add up to the balance it counts up to: what the player had, the coins picked
// up in the streets, the level's reward with its bonus, and a watched video's bonus.
TEST_F(LevelScreenTest, TheSuccessPanelsRowsAddUpToTheNewBalance) {
  storeValue("Score", 1000);
  launch(5);
  frame();
  storeValue("Score", 1030);  // three coins picked up on the way
  defeatEveryone();
  runFor(7);
  ASSERT_TRUE(shown("SuccessPanel"));
  EXPECT_EQ(textOf("ResultBefore"), "1000");
  EXPECT_EQ(textOf("ResultPicked"), "+30");
  EXPECT_EQ(textOf("ResultReward"), "+150") << "level 1's 100 and the count-up's 50";
  EXPECT_FALSE(shown("ResultBonus Row")) << "no video watched";
  EXPECT_EQ(textOf("CoinText"), "1180");
  EXPECT_EQ(textOf("DisplayScore"), "1180");
  EXPECT_EQ(textOf("CoinsLabel"), "New balance");
  EXPECT_EQ(textOf("NextButton Label"), "Choose next level");
  ASSERT_NE(component<LevelController>(), nullptr);
  component<LevelController>()->onTwoXReward();
  frame();
  EXPECT_TRUE(shown("ResultBonus Row"));
  EXPECT_EQ(textOf("ResultBonus"), "+150");
  EXPECT_EQ(textOf("CoinText"), "1330");
}

// Stars by the rule the panel states: one for the win, one for half the health left, one for a
// third of the countdown left.
TEST_F(LevelScreenTest, StarsFollowTheStatedRule) {
  struct Case {
    float health, timeLeft;
    int stars;
  };
  for (Case c : {Case{10, 40, 3}, Case{5, 15.5f, 3}, Case{4.9f, 40, 2}, Case{10, 14, 2}, Case{1, 2, 1}}) {
    SCOPED_TRACE(std::to_string(c.health) + " health, " + std::to_string(c.timeLeft) + " s left");
    relaunch();
    launch(5);
    frame();
    click("ObjectiveCross");
    auto* timer = component<Timer>();
    ASSERT_NE(timer, nullptr);
    timer->currentMaxTime = 45;
    timer->currentTime = c.timeLeft;
    ASSERT_NE(find("Player"), nullptr);
    find("Player")->getComponent<PlayerHealht>()->playerHealth = c.health;
    defeatEveryone();
    runFor(5);
    ASSERT_TRUE(shown("SuccessPanel"));
    ASSERT_NE(component<ResultSheet>(), nullptr);
    EXPECT_EQ(component<ResultSheet>()->earned(), c.stars);
    int lit = 0;
    for (int i = 1; i <= 3; ++i)
      lit += find("SuccessStar " + std::to_string(i))->getComponent<Image>()->color.a > 0.9f ? 1 : 0;
    EXPECT_EQ(lit, c.stars) << "as many stars lit as earned";
    EXPECT_NE(textOf("StarsRule").find("health"), std::string::npos);
  }
}

TEST_F(LevelScreenTest, EscapePausesAndResumesWithoutSkippingAFrame) {
  launch(5);
  runFor(0.5);
  click("ObjectiveCross");
  const std::string before = textOf("TimerText");
  pressEscape();
  EXPECT_TRUE(shown("PausePanel"));
  EXPECT_EQ(Time::timeScale(), 0.0f);
  const double pausedAt = Time::time();
  runFor(3);
  // Compared exactly, because game time must not advance at all during the pause, not even by a
  // rounding error.
  EXPECT_EQ(Time::time(), pausedAt) << "game time stands still while paused";
  EXPECT_EQ(textOf("TimerText"), before);
  pressEscape();
  EXPECT_FALSE(shown("PausePanel"));
  EXPECT_EQ(Time::timeScale(), 1.0f);
  frame();
  // The first frame after the resume is one frame long, not the time spent paused.
  EXPECT_NEAR(Time::deltaTime(), kFrame, 1e-4);
  // Only one frame of game time has been added since the pause, although the frame that handled
  // the second Escape ran too. That frame added none, and the 3 s of pause were not made up for.
  EXPECT_NEAR(Time::time() - pausedAt, kFrame, 2e-3);
}

TEST_F(LevelScreenTest, EscapeDoesNotPauseOverAResult) {
  launch(5);
  runFor(0.5);
  fail();
  frame();
  // The game-over panel is already up, so this Escape must neither open the pause panel nor take
  // the result away.
  pressEscape();
  EXPECT_FALSE(shown("PausePanel"));
  EXPECT_TRUE(shown("GameOverPanel"));
}

TEST_F(LevelScreenTest, TheFirstLevelListsTheControlsAndTheirKeys) {
  launch(5);
  frame();
  ASSERT_TRUE(shown("ControlsHint"));
  // Each key is looked up as plain text inside the hint, so the wording around it may change
  // freely.
  for (const char* key : {"WASD", "Space", "Esc", "J", "K"})
    EXPECT_NE(textOf("ControlsHint").find(key), std::string::npos) << key;
}

// On a touch screen the list names the stick and the buttons, not keys.
TEST_F(LevelScreenTest, OnATouchScreenTheFirstLevelListsTheTouchControls) {
  launch(5);
  InputState::setTouchScreen(true);
  frame();
  ASSERT_TRUE(shown("ControlsHint"));
  EXPECT_NE(textOf("ControlsHint").find("stick"), std::string::npos);
  for (const char* key : {"WASD", "Space", "Esc"})
    EXPECT_EQ(textOf("ControlsHint").find(key), std::string::npos) << key;
  InputState::setTouchScreen(false);
  frame();
  EXPECT_NE(textOf("ControlsHint").find("WASD"), std::string::npos) << "a keyboard in use brings the keys back";
}

// Reading the objective costs no time: the countdown waits at its full time while the panel is
// open, the first push of the stick closes the panel, and the countdown runs from then.
TEST_F(LevelScreenTest, TheCountdownWaitsWhileTheObjectiveIsRead) {
  launch(5);
  runFor(6);
  ASSERT_TRUE(shown("ObjectivePanel"));
  auto* timer = component<Timer>();
  ASSERT_NE(timer, nullptr);
  EXPECT_FLOAT_EQ(timer->currentTime, timer->currentMaxTime) << "six seconds of reading cost nothing";
  const std::string full = textOf("TimerText");
  ScriptedInput push;
  push.time = now();
  push.action = ScriptedInput::Action::Axis;
  push.name = "Vertical";
  push.value = 1;
  input->setScript({push});
  frame();
  frame();
  EXPECT_FALSE(shown("ObjectivePanel")) << "the first push of the stick closes it";
  runFor(2);
  EXPECT_NEAR(timer->currentTime, timer->currentMaxTime - 2, 0.1f) << "the countdown runs from the close";
  EXPECT_NE(textOf("TimerText"), full);
  // The stick let go: the named axes outlive a launch.
  push.time = now();
  push.value = 0;
  input->setScript({push});
  frame();
}

// The objective's close button is a thumb's target on every screen.
TEST_F(LevelScreenTest, TheObjectivesCloseButtonIsA44PixelTarget) {
  // The usual sizes and the smallest phone the game is laid out for, in a browser.
  for (ScreenSize size : {kSizes[0], kSizes[1], kSizes[2], kSizes[3], ScreenSize{390, 844}}) {
    SCOPED_TRACE(sizeText(size));
    relaunch();
    Screen::setSize(size.width, size.height);
    launch(5);
    frame();
    GameObject* cross = find("ObjectiveCross");
    ASSERT_NE(cross, nullptr);
    const Rect r = cross->getComponent<RectTransform>()->screenRect();
    EXPECT_GE(r.width, 44);
    EXPECT_GE(r.height, 44);
  }
}

}  // namespace
