// The build's record of checked content: a shipped file as the build checked it is read without
// the check into the very document the check makes; anything else is checked as always.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "engine/core/Debug.h"
#include "engine/scene/BuildList.h"
#include "engine/scene/PrefabLibrary.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/Validate.h"
#include "engine/scene/ValidatedContent.h"
#include "tests/support/TestSupport.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

fs::path shipped() { return testsupport::sourceDir() / "assets"; }

// Binary here and in writeText, so no byte changes in passing: one added newline is enough for a
// file to lose the record's word.
std::string readText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void writeText(const fs::path& file, const std::string& text) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << text;
}

// Walks both documents in step and goes down into prefabs, adding the prefab's path to at so a
// failure names its place. Sizes are asserted before items are indexed, and both prefab pointers
// must agree in being null before either is followed. A failed ASSERT leaves only the call it is
// in, not the test.
void expectSame(const SceneDocument& a, const SceneDocument& b, const std::string& at) {
  ASSERT_EQ(a.objects.size(), b.objects.size()) << at;
  EXPECT_EQ(a.rootIndex, b.rootIndex) << at;
  EXPECT_EQ(a.byId, b.byId) << at;
  for (size_t i = 0; i < a.objects.size(); ++i) {
    const ObjectSpec& x = a.objects[i];
    const ObjectSpec& y = b.objects[i];
    const std::string where = at + x.path;
    EXPECT_EQ(x.id, y.id) << where;
    EXPECT_EQ(x.path, y.path) << where;
    EXPECT_EQ(x.name, y.name) << where;
    EXPECT_EQ(x.tag, y.tag) << where;
    EXPECT_EQ(x.layer, y.layer) << where;
    EXPECT_EQ(x.active, y.active) << where;
    EXPECT_EQ(x.position, y.position) << where;
    EXPECT_EQ(x.rotation, y.rotation) << where;
    EXPECT_EQ(x.scale, y.scale) << where;
    EXPECT_EQ(x.parent, y.parent) << where;
    EXPECT_EQ(x.prefabPath, y.prefabPath) << where;
    ASSERT_EQ(x.prefab == nullptr, y.prefab == nullptr) << where;
    if (x.prefab) expectSame(*x.prefab, *y.prefab, where + " > " + x.prefabPath);
    ASSERT_EQ(x.components.size(), y.components.size()) << where;
    for (size_t c = 0; c < x.components.size(); ++c) {
      const ComponentSpec& p = x.components[c];
      const ComponentSpec& q = y.components[c];
      EXPECT_EQ(p.type, q.type) << p.path;
      EXPECT_EQ(p.enabled, q.enabled) << p.path;
      EXPECT_EQ(p.path, q.path);
      ASSERT_EQ(p.fields.size(), q.fields.size()) << p.path;
      for (size_t f = 0; f < p.fields.size(); ++f) {
        EXPECT_EQ(p.fields[f].field, q.fields[f].field) << p.fields[f].path;
        EXPECT_EQ(p.fields[f].value, q.fields[f].value) << p.fields[f].path;
        EXPECT_EQ(p.fields[f].path, q.fields[f].path);
      }
    }
  }
}

/// A copy of the shipped scenes and prefabs, and the record the build would write of them.
class VouchedContentTest : public ::testing::Test {
 protected:
  // Runs once for the suite: the copy and its record are shared by its tests, so a test that
  // changes a file has to put it back. The assets folder is created first because fs::copy makes
  // only the last folder of its target.
  static void SetUpTestSuite() {
    assets_ = new testsupport::TempDir();
    fs::create_directories(root());
    fs::copy(shipped() / "scenes", root() / "scenes", fs::copy_options::recursive);
    fs::copy(shipped() / "prefabs", root() / "prefabs", fs::copy_options::recursive);
    std::ostringstream out, err;
    recorded_ = recordValidatedContent(root(), record(), out, err);
  }
  static void TearDownTestSuite() {
    delete assets_;
    assets_ = nullptr;
  }
  static fs::path root() { return assets_->path() / "assets"; }
  static fs::path record() { return assets_->path() / ValidatedContent::kFileName; }

  /// Prepares a scene of the copy as the game does, with the record or without it.
  PreparedScene prepare(const std::string& scene, bool withRecord) {
    // A new library for each call, so a prefab edited since the last one is read again.
    PrefabLibrary prefabs(root());
    prefabs.setValidatedRecord(withRecord ? record() : fs::path());
    const fs::path file = root() / "scenes" / scene;
    return prepareScene(file, "assets/scenes/" + scene, {}, prefabs);
  }

  /// Edits a file of the copy for one test, putting it back afterwards.
  struct Edit {
    fs::path file;
    std::string before;
    // The old text is read before the changed one is written, and the destructor restores it at
    // the end of the scope, also when a failed ASSERT leaves the test early.
    Edit(const fs::path& f, const std::function<std::string(std::string)>& change) : file(f), before(readText(f)) {
      writeText(file, change(before));
    }
    ~Edit() { writeText(file, before); }
  };

  LogCapture log;
  static testsupport::TempDir* assets_;
  static int recorded_;
};

testsupport::TempDir* VouchedContentTest::assets_ = nullptr;
int VouchedContentTest::recorded_ = 0;

TEST_F(VouchedContentTest, EveryShippedSceneReadsUncheckedIntoTheDocumentTheCheckMakes) {
  SceneErrors listErrors;
  BuildList list = BuildList::load(root(), listErrors);
  ASSERT_TRUE(listErrors.empty());
  // More records than scenes, since the prefabs are recorded as well.
  ASSERT_GT(recorded_, static_cast<int>(list.entries().size())) << "every scene and prefab is recorded";
  for (const BuildEntry& entry : list.entries()) {
    SCOPED_TRACE(entry.file);
    PreparedScene vouched = prepare(entry.file, true);
    PreparedScene checked = prepare(entry.file, false);
    ASSERT_TRUE(vouched.document && checked.document);
    // Both flags are checked: were either preparation to take the other's path, the comparison
    // would prove nothing.
    EXPECT_TRUE(vouched.vouched);
    EXPECT_FALSE(checked.vouched);
    expectSame(*vouched.document, *checked.document, entry.file);
  }
}

TEST_F(VouchedContentTest, AnEditedShippedSceneIsCheckedAgain) {
  struct Case {
    const char* what;
    fs::path file;  // inside the copy
    std::function<std::string(std::string)> change;
    bool loads;
  };
  auto moveFirstObject = [](std::string text) {
    const size_t at = text.find("\"position\": [");
    text.insert(at + 13, "1");  // [0, ...] becomes [10, ...]: still a sound file
    return text;
  };
  // Turns "layer": 5 into "layer": "five", "x": 5. The file stays well-formed JSON, as the old
  // number becomes the value of x, but layer now holds a text and x is no known key, so the check
  // must refuse it.
  auto breakAField = [](std::string text) {
    const size_t at = text.find("\"layer\": ");
    text.replace(at, 9, "\"layer\": \"five\", \"x\": ");
    return text;
  };
  // The prefab case appends a newline, which changes no value, and the edit is not in the scene's
  // file at all; still the scene is checked again.
  const Case cases[] = {
      {"a sound edit of the scene", "scenes/level.json", moveFirstObject, true},
      {"a broken edit of the scene", "scenes/level.json", breakAField, false},
      {"an edit of a prefab the scene uses", "prefabs/MeleeEnemy.json", [](std::string t) { return t + "\n"; }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Lives until the end of the pass, so the next case, and the last check below, start from the
    // recorded text.
    Edit edit(root() / c.file, c.change);
    PreparedScene prepared = prepare("level.json", true);
    EXPECT_FALSE(prepared.vouched) << "checked again";
    EXPECT_EQ(prepared.document != nullptr, c.loads);
    EXPECT_EQ(prepared.errors.empty(), c.loads);
    if (!c.loads) {
      ASSERT_FALSE(prepared.errors.empty());
      EXPECT_EQ(prepared.errors[0].file, "assets/scenes/level.json");
    }
  }
  EXPECT_TRUE(prepare("level.json", true).vouched) << "put back as the build checked it";
}

TEST_F(VouchedContentTest, ARecordThatDoesNotFitVouchesForNothing) {
  const std::string good = readText(record());
  struct Case {
    const char* what;
    std::string text;
    bool warns;
  };
  std::string foreign = good;
  // Overwrites the last 16 characters of the first line with as many others, leaving the lines
  // below as they were. This is the one case that is passed over without a warning.
  foreign.replace(foreign.find('\n') - 16, 16, "0123456789abcdef");
  const Case cases[] = {
      {"written by a program with other types", foreign, false},
      {"not a record", "hello\n", true},
      {"a damaged line", good + "zz scenes/level.json\n", true},
      {"empty", "", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    writeText(record(), c.text);
    // The capture lasts for the whole test, so without this a warning from an earlier case would
    // still be found.
    log.clear();
    PreparedScene prepared = prepare("level.json", true);
    EXPECT_FALSE(prepared.vouched);
    EXPECT_TRUE(prepared.document != nullptr) << "checked and loaded as always";
    EXPECT_EQ(log.contains("; every file is checked"), c.warns);
  }
  writeText(record(), good);
  EXPECT_TRUE(prepare("level.json", true).vouched);
}

TEST_F(VouchedContentTest, AFileOutsideTheAssetsFolderIsNeverVouchedFor) {
  PrefabLibrary prefabs(root());
  prefabs.setValidatedRecord(record());
  const std::string text = readText(root() / "scenes" / "level.json");
  EXPECT_TRUE(prefabs.vouchesFor(root() / "scenes" / "level.json", text));
  // The text is the right one and just the path differs. The next line spells the same place with
  // .. steps: root()/scenes/../../level.json starts inside the folder but ends beside it, so
  // comparing the beginning of the path would not do.
  EXPECT_FALSE(prefabs.vouchesFor(assets_->path() / "level.json", text));
  EXPECT_FALSE(prefabs.vouchesFor(root() / "scenes" / ".." / ".." / "level.json", text));
  EXPECT_FALSE(prefabs.vouchesFor(root() / "scenes" / "menu.json", text)) << "another file's text";
}

}  // namespace
