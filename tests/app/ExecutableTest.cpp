/*
 * Tests the built game from outside, as a separate process started through the shell, and judges
 * it by exit code, printed text and files left behind. Runs in one test share state through the
 * temporary data folder handed to them with --data-dir, so what one run stores the next can read.
 * Wrong arguments are expected to end with code 2, an input script that cannot be read with code
 * 1.
 */
#include <gtest/gtest.h>

#include "tests/support/TestSupport.h"

namespace {

using testsupport::TempDir;

// Runs the built game with arguments we choose (no user input reaches the shell).
testsupport::CommandResult runGame(const std::string& args) {
  // Only the program's path is quoted here; args goes to the shell as it stands, so callers quote
  // their own paths and can use shell substitution. Folding stderr into stdout lets tests find
  // error messages in out.
  return testsupport::runCommand("'" + (testsupport::binaryDir() / "app" / "stickcity").string() + "' " + args +
                                 " 2>&1");
}

TEST(ExecutableTest, SettingsSubcommandWithDataDirBeforeOrAfter) {
  TempDir dir;
  std::string d = "'" + dir.path().string() + "'";
  EXPECT_EQ(runGame("--data-dir " + d + " settings set Score 5000").code, 0);
  // Each call is a new process, so the values read back further down must have been written to the
  // data folder.
  EXPECT_EQ(runGame("settings set unlockNum 3 --data-dir " + d).code, 0);
  auto got = runGame("settings get Score --data-dir " + d);
  EXPECT_EQ(got.code, 0);
  EXPECT_EQ(got.out, "5000\n");
  auto list = runGame("--data-dir " + d + " settings list");
  EXPECT_EQ(list.out, "Score=5000\nunlockNum=3\n");
  EXPECT_EQ(runGame("--data-dir " + d + " settings get Mode").out, "0\n") << "absent reads as 0";
  EXPECT_EQ(runGame("--data-dir " + d + " settings set Score lots").code, 2);
}

TEST(ExecutableTest, SetFlagWritesBeforeStartAndBadFlagsAreRefused) {
  TempDir dir;
  std::string d = "'" + dir.path().string() + "'";
  EXPECT_EQ(runGame("--headless --frames 1 --data-dir " + d + " --set Score=42 --set PTC=1").code, 0);
  // Score was set first yet PTC is listed first: the list does not follow the order of writing.
  EXPECT_EQ(runGame("--data-dir " + d + " settings list").out, "PTC=1\nScore=42\n");
  EXPECT_EQ(runGame("--headless --set Score").code, 2);
  EXPECT_EQ(runGame("--headless --frames many").code, 2);
  EXPECT_EQ(runGame("--no-such-flag").code, 2);
  // Both form and range count: 12x12 and 99999x720 are well formed and still refused.
  for (const char* size : {"wide", "1280x", "x720", "12x12", "1280x720x3", "99999x720"})
    EXPECT_EQ(runGame(std::string("--headless --window ") + size).code, 2) << size;
  // 0.1 and 1.5 are plain numbers outside the accepted range, while 0.75 is accepted below.
  for (const char* scale : {"0", "0.1", "1.5", "half", "-1"})
    EXPECT_EQ(runGame(std::string("--headless --render-scale ") + scale).code, 2) << scale;
  EXPECT_EQ(runGame("--headless --frames 1 --render-scale 0.75 --data-dir " + d).code, 0);
  EXPECT_EQ(runGame("--help").code, 0);
}

TEST(ExecutableTest, HeadlessRunOfTheSampleSceneExitsCleanlyWithItsLog) {
  TempDir dir;
  std::string d = "'" + dir.path().string() + "'";
  auto log = dir / "out.txt";
  auto r = runGame("--headless --scene 0 --frames 120 --data-dir " + d + " --log '" + log.string() + "'");
  EXPECT_EQ(r.code, 0) << r.out;
  EXPECT_TRUE(std::filesystem::exists(log));
}

TEST(ExecutableTest, UnreadableInputScriptStopsWithAMessage) {
  TempDir dir;
  std::filesystem::create_directory(dir / "a folder");
  struct Case {
    std::string file;
    std::string says;
  };
  // A missing file, a folder and an endless device each need their own wording, so the message
  // tells the user what the name led to.
  for (const Case& c : {Case{(dir / "missing.txt").string(), "cannot be read"},
                        Case{(dir / "a folder").string(), "is not a regular file (a folder)"},
                        Case{"/dev/zero", "is not a regular file (a character device)"}}) {
    auto r = runGame("--headless --frames 1 --data-dir '" + dir.path().string() + "' --input '" + c.file + "'");
    EXPECT_EQ(r.code, 1) << c.file;
    EXPECT_NE(r.out.find("cannot read script " + c.file + ": it " + c.says), std::string::npos) << r.out;
  }
}

// --set takes the same keys as the settings command: none that would forge or garble a line of
// `settings list`.
TEST(ExecutableTest, SetFlagRefusesKeysTheSettingsCommandRefuses) {
  TempDir dir;
  std::string d = "'" + dir.path().string() + "'";
  struct Case {
    std::string flag;
    std::string says;
  };
  // The shell runs printf inside the double quotes, so a real line break or tab reaches the game
  // within a single argument. The 300-letter key exceeds the 256-byte limit, and "=5" has no key
  // at all.
  for (const Case& c :
       {Case{"\"$(printf 'x\\nEvil=5')\"", "line breaks"}, Case{"\"$(printf 'Score\\tx=1')\"", "control characters"},
        Case{std::string(300, 'k') + "=1", "at most 256 bytes"}, Case{"=5", "KEY=VALUE"}}) {
    auto r = runGame("--headless --frames 1 --data-dir " + d + " --set " + c.flag);
    EXPECT_EQ(r.code, 2) << c.flag;
    EXPECT_NE(r.out.find(c.says), std::string::npos) << c.flag << ": " << r.out;
  }
  // All the refused runs used this same folder, so an empty list shows that none of them stored a
  // part of its key or value.
  EXPECT_EQ(runGame("--data-dir " + d + " settings list").out, "");
}

}  // namespace

namespace {

TEST(ExecutableTest, ShippedClickThroughReachesTheLevelOffline) {
  TempDir dir;
  auto script = testsupport::sourceDir() / "assets" / "input" / "click-through.txt";
  // No scene is named, so the script itself has to bring the game from its usual start to scene 5
  // within the 2700 frames.
  auto r = runGame("--headless --offline --frames 2700 --data-dir '" + dir.path().string() + "' --input '" +
                   script.string() + "'");
  EXPECT_EQ(r.code, 0) << r.out;
  EXPECT_NE(r.out.find("ended in scene 5 \"Level\""), std::string::npos) << r.out;
}

TEST(ExecutableTest, HeadlessRunsAreIdenticalFrameForFrame) {
  // The same frames, twice: the road must stand at the same scene each time, loads included.
  auto script = testsupport::sourceDir() / "assets" / "input" / "click-through.txt";
  std::string first;
  for (int run = 0; run < 2; ++run) {
    // A new data folder for each run keeps settings saved by the first from changing the second.
    TempDir dir;
    auto r = runGame("--headless --offline --frames 2544 --data-dir '" + dir.path().string() + "' --input '" +
                     script.string() + "'");
    if (run == 0) {
      first = r.out;
    } else {
      EXPECT_EQ(r.out, first);
    }
  }
}

}  // namespace
