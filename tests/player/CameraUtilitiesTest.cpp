// The selected hero, timed removal and switching off, and the typewriter label.
#include <gtest/gtest.h>

#include "engine/core/Objects.h"
#include "engine/ui/Graphic.h"
#include "game/frontend/PlayerSelectionManger.h"
#include "game/player/Destroy.h"
#include "game/player/DisableGameObject.h"
#include "game/player/Playermanagers.h"
#include "game/player/UITextTypeWriter.h"
#include "game/player/Utf16Units.h"
#include "game/session/Session.h"
#include "tests/level/LevelTestSupport.h"

using namespace engine;
using namespace leveltest;

namespace {

// Steps small components through a world frame by frame, so that a time limit can be checked just
// before and just after it falls due. Most typewriter tests get their label from typed(), which
// leaves the component in writer; the other tests build their own objects. The last test needs no
// world and calls the UTF-16 conversion directly.
class CameraUtilitiesTest : public FreshLaunch {
 protected:
  /// A label with `text` and a typewriter on it, typing from the moment it is created.
  Text& typed(const std::string& text) {
    auto& go = world.createObject("Label");
    auto& label = go.addComponent<Text>();
    label.text = text;
    // The text has to be set before this line: adding the typewriter takes the full text and at
    // once cuts the label down to its first character.
    writer = &go.addComponent<UITextTypeWriter>();
    return label;
  }
  World world;
  UITextTypeWriter* writer = nullptr;
};

TEST_F(CameraUtilitiesTest, PlayermanagersPicksTheSelectedHeroOrNoneOutsideTheList) {
  struct Case {
    int selected;
    int picked;  // -1: none
  };
  // Four heroes make 0 to 3 valid; 4 is one past the end and -1 lies before the start, and both
  // must pick none.
  for (Case c : {Case{3, 3}, Case{0, 0}, Case{4, -1}, Case{-1, -1}}) {
    SCOPED_TRACE(c.selected);
    CaseLaunch launch(store);
    World w;
    std::vector<GameObject*> heroes;
    for (int i = 0; i < 4; ++i) heroes.push_back(&w.createObject("Hero " + std::to_string(i)));
    session().playerNum = c.selected;
    auto& manager = w.createObject("Managers").addComponent<Playermanagers>();
    // The list is filled after the component is added, so the pick cannot happen on adding; it is
    // read only after the first frame. The instance, by contrast, is set at once.
    for (auto* h : heroes) manager.players.push_back(h);
    EXPECT_EQ(Playermanagers::launch().instance, &manager);
    w.runFrame(kFrame);
    EXPECT_EQ(manager.Player.get(), c.picked < 0 ? nullptr : heroes[static_cast<size_t>(c.picked)]);
  }
}

TEST_F(CameraUtilitiesTest, PlayermanagersInstanceIsTheNewestAndClearsWhenItGoes) {
  auto& first = world.createObject("A").addComponent<Playermanagers>();
  auto& secondGo = world.createObject("B");
  auto& second = secondGo.addComponent<Playermanagers>();
  EXPECT_EQ(Playermanagers::launch().instance, &second);
  destroy(&secondGo);
  world.runFrame(kFrame);
  // The first manager still exists, but the instance goes to null instead of falling back to it.
  EXPECT_EQ(Playermanagers::launch().instance, nullptr);
  EXPECT_NE(&first, nullptr);
}

TEST_F(CameraUtilitiesTest, DestroyRemovesItsObjectAfterItsLifetime) {
  struct Case {
    float lifetime;
  };
  for (Case c : {Case{2}, Case{0.5f}}) {
    SCOPED_TRACE(c.lifetime);
    auto& go = world.createObject("Shell");
    // Kept inactive until the lifetime is set, so the countdown starts at the activation below.
    // With 2 s the object is still there at 1.9 s and gone at 2.1 s.
    go.setActive(false);
    go.addComponent<Destroy>().lifetime = c.lifetime;
    Ref<GameObject> ref(go);
    go.setActive(true);
    runSeconds(world, c.lifetime - 0.1);
    EXPECT_TRUE(ref.get());
    runSeconds(world, 0.2);
    EXPECT_FALSE(ref.get());
  }
}

TEST_F(CameraUtilitiesTest, DisableGameObjectSwitchesOffAfterEachActivation) {
  auto& go = world.createObject("Popup");
  go.setActive(false);
  go.addComponent<DisableGameObject>().wait = 1;
  // The second round shows that the wait starts afresh: on at 0.9 s, off at 1.1 s after each
  // activation.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    go.setActive(true);
    runSeconds(world, 0.9);
    EXPECT_TRUE(go.activeSelf());
    runSeconds(world, 0.2);
    EXPECT_FALSE(go.activeSelf());
  }
}

TEST_F(CameraUtilitiesTest, DisableGameObjectDefaultsToThreeSeconds) {
  auto& go = world.createObject("Popup");
  go.addComponent<DisableGameObject>();
  runSeconds(world, 2.9);
  EXPECT_TRUE(go.activeSelf());
  runSeconds(world, 0.2);
  EXPECT_FALSE(go.activeSelf());
}

TEST_F(CameraUtilitiesTest, TypewriterShowsTheFirstCharacterAtOnceAndTheTenthAfter063Seconds) {
  Text& label = typed("0123456789");
  EXPECT_EQ(label.text, "0");
  EXPECT_EQ(writer->fullText(), "0123456789");
  // Frames of one step each: one more character per 0.07 s, the tenth after nine steps.
  for (size_t shown = 2; shown <= 10; ++shown) {
    world.runFrame(UITextTypeWriter::kUnitSeconds);
    EXPECT_EQ(label.text, std::string("0123456789").substr(0, shown));
  }
  // Time beyond the last character adds nothing.
  runSeconds(world, 1);
  EXPECT_EQ(label.text, "0123456789");
}

TEST_F(CameraUtilitiesTest, TypewriterStandsStillWhilePaused) {
  Text& label = typed("abcdef");
  runSeconds(world, 0.1);
  const std::string shown = label.text;
  // One step of 0.07 s fits into 0.1 s and the next is due at 0.14 s, so two characters show.
  EXPECT_EQ(shown, "ab");
  Time::setTimeScale(0);
  runSeconds(world, 2);
  EXPECT_EQ(label.text, shown);
  Time::setTimeScale(1);
  runSeconds(world, 1);
  EXPECT_EQ(label.text, "abcdef");
}

TEST_F(CameraUtilitiesTest, TypewriterWithAnEmptyLabelShowsNothing) {
  Text& label = typed("");
  EXPECT_EQ(label.text, "");
  runSeconds(world, 0.5);
  EXPECT_EQ(label.text, "");
}

TEST_F(CameraUtilitiesTest, TypewriterWithoutALabelDoesNothing) {
  auto& go = world.createObject("Bare");
  auto& w = go.addComponent<UITextTypeWriter>();
  runSeconds(world, 0.5);
  EXPECT_EQ(w.fullText(), "");
}

TEST_F(CameraUtilitiesTest, TypewriterStepsOneUtf16UnitAtATime) {
  // "é" is one unit, "😀" two: the pair shows whole on its second step, never half of it.
  Text& label = typed("a\xC3\xA9\xF0\x9F\x98\x80z");
  // The third entry repeats the second: the first half of the pair is held back for that step. The
  // label is compared before each frame, so the first entry is the state at creation.
  const char* expected[] = {"a", "a\xC3\xA9", "a\xC3\xA9", "a\xC3\xA9\xF0\x9F\x98\x80", "a\xC3\xA9\xF0\x9F\x98\x80z"};
  for (const char* shown : expected) {
    EXPECT_EQ(label.text, shown);
    world.runFrame(0.07f);
  }
}

TEST(Utf16UnitsTest, ReadsUtf8AndShowsLoneHalvesAsReplacements) {
  EXPECT_EQ(utf16::fromUtf8("a\xC3\xA9\xF0\x9F\x98\x80"), (std::u16string{u'a', 0xE9, 0xD83D, 0xDE00}));
  // A byte that cannot start a sequence becomes one replacement and the character after it is
  // kept.
  EXPECT_EQ(utf16::fromUtf8("\xFF"
                            "b"),
            (std::u16string{0xFFFD, u'b'}));
  // A three-byte sequence cut short gives one replacement for each byte present.
  EXPECT_EQ(utf16::fromUtf8("\xE2\x82"), (std::u16string{0xFFFD, 0xFFFD}));
  // Carries a first half from one call to the next. A lone second half is replaced at once; a
  // first half returns nothing until the next unit shows it has no partner, then comes out as a
  // replacement before that unit.
  char16_t pending = 0;
  EXPECT_EQ(utf16::appendUnit(pending, 0xDE00), "\xEF\xBF\xBD");
  EXPECT_EQ(utf16::appendUnit(pending, 0xD83D), "");
  EXPECT_EQ(utf16::appendUnit(pending, u'x'), "\xEF\xBF\xBDx");
}

}  // namespace
