/*
 * Runs app::checkAnimatorsAndConfig over a folder and checks both its return value and the report
 * it writes to a stream. One test takes the assets of the source tree, the others build a small
 * tree in a temporary folder with faults put there on purpose. The report is searched for
 * fragments, so the tests leave the order of its lines open.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "app/ContentCheck.h"
#include "tests/support/TestSupport.h"

namespace {

namespace fs = std::filesystem;

TEST(ContentCheckTest, TheShippedAnimatorsAndConfigurationRead) {
  std::ostringstream out;
  EXPECT_EQ(app::checkAnimatorsAndConfig(testsupport::sourceDir() / "assets", out), 0) << out.str();
  EXPECT_NE(out.str().find("configuration files checked, no errors"), std::string::npos) << out.str();
}

TEST(ContentCheckTest, EveryBrokenFileIsListedWithItsName) {
  testsupport::TempDir dir;
  fs::create_directories(dir / "animators");
  fs::create_directories(dir / "config");
  testsupport::writeFile(dir / "animators" / "walk.json", "{\"layers\": [");
  // 1e999 is well-formed JSON but beyond the range of a double; the report must list the file, not
  // take the value as infinite.
  testsupport::writeFile(dir / "config" / "app.json", R"({"productName": 1e999})");
  testsupport::writeFile(dir / "config" / "ads.json", R"({"primary": {"banner": {"refreshSeconds": "often"}}})");
  testsupport::writeFile(dir / "config" / "remote-config.json", "[1]");
  testsupport::writeFile(dir / "config" / "pad.json", R"({"buttons": {"Z": {"key": "C"}}})");
  std::ostringstream out;
  // The result is a status, not a count: five broken files still give 1.
  EXPECT_EQ(app::checkAnimatorsAndConfig(dir.path(), out), 1);
  std::string text = out.str();
  for (const std::string& named : {(dir / "animators" / "walk.json").string() + ": not valid JSON",
                                   (dir / "config" / "app.json").string() + ": not a JSON object",
                                   std::string("ads.json' at /primary/banner/refreshSeconds"),
                                   (dir / "config" / "remote-config.json").string() + ": not a JSON object",
                                   (dir / "config" / "pad.json").string() + ": /buttons/Z: no pad button",
                                   std::string("validate: 1 animator and 4 configuration files checked, 5 errors\n")})
    EXPECT_NE(text.find(named), std::string::npos) << named << "\n" << text;
}

// The game would try to load anything named like an animator, so validate must not pass over one
// that is a link to a device or a FIFO.
TEST(ContentCheckTest, AnAnimatorThatIsNoRegularFileIsReportedNotSkipped) {
  testsupport::TempDir dir;
  fs::create_directories(dir / "animators");
  // Reading /dev/zero never reaches an end, so the check has to look at the file's type before its
  // content.
  fs::create_symlink("/dev/zero", dir / "animators" / "walk.json");
  std::ostringstream out;
  EXPECT_EQ(app::checkAnimatorsAndConfig(dir.path(), out), 1);
  EXPECT_NE(out.str().find((dir / "animators" / "walk.json").string() + ": is not a regular file (a character device)"),
            std::string::npos)
      << out.str();
  // The refused file still counts as one animator.
  EXPECT_NE(out.str().find("validate: 1 animator"), std::string::npos) << out.str();
}

}  // namespace
