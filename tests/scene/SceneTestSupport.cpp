/*
 * Gives the scene tests components that record what happens to them and a fixture with its own
 * temporary assets folder. The probes write thread ids and event lines into one shared Trace,
 * taking its mutex for each entry, and the tests compare those lines word for word. SetUp empties
 * the trace, makes the folders and points the engine's assets root at them; TearDown puts the root
 * back. The registrations at the end give the components the names that scene files use.
 */
#include "tests/scene/SceneTestSupport.h"

#include "engine/core/TypeBuilder.h"

namespace scenetest {

// Takes the mutex itself, so a caller must not already hold it: std::mutex can't be locked twice
// by one thread.
void Trace::clear() {
  std::lock_guard lock(mutex);
  constructedOn.clear();
  awokenOn.clear();
  events.clear();
}

Trace& trace() {
  // Made on the first call and kept for the whole run, so entries carry over from test to test
  // until clear() is called.
  static Trace t;
  return t;
}

ScProbe::ScProbe() {
  std::lock_guard lock(trace().mutex);
  // Notes only the thread: label is still empty while the constructor runs.
  trace().constructedOn.push_back(std::this_thread::get_id());
}

void ScProbe::Awake() {
  std::lock_guard lock(trace().mutex);
  trace().awokenOn.push_back(std::this_thread::get_id());
  trace().events.push_back(label + ".Awake");
}

void ScProbe::OnEnable() {
  std::lock_guard lock(trace().mutex);
  trace().events.push_back(label + ".OnEnable");
}

void ScWatcher::Update() {
  // The search is done before the lock is taken, so the trace isn't held during a call into the
  // engine.
  bool present = engine::GameObject::find(lookFor) != nullptr;
  std::lock_guard lock(trace().mutex);
  trace().events.push_back(std::string("update sees ") + lookFor + (present ? ": yes" : ": no"));
}

void SceneTest::SetUp() {
  trace().clear();
  std::filesystem::create_directories(dir_.path() / "scenes");
  std::filesystem::create_directories(dir_.path() / "prefabs");
  engine::setAssetsRoot(dir_.path());
}

void SceneTest::TearDown() { engine::resetAssetsRoot(); }

void SceneTest::writeScene(const std::string& file, const std::string& text) {
  testsupport::writeFile(dir_.path() / "scenes" / file, text);
}

void SceneTest::writePrefab(const std::string& file, const std::string& text) {
  testsupport::writeFile(dir_.path() / "prefabs" / file, text);
}

void SceneTest::writeBuildList(const std::vector<std::pair<std::string, std::string>>& nameAndFile) {
  std::string text = "{\"scenes\": [";
  for (size_t i = 0; i < nameAndFile.size(); ++i) {
    // Puts a comma before each entry but the first. Names and files go in unescaped, so they must
    // not hold quotes or backslashes.
    if (i) text += ", ";
    text += "{\"index\": " + std::to_string(i) + ", \"name\": \"" + nameAndFile[i].first + "\", \"file\": \"" +
            nameAndFile[i].second + "\"}";
  }
  testsupport::writeFile(dir_.path() / "scenes" / "build.json", text + "]}");
}

std::vector<std::string> texts(const engine::SceneErrors& errors) { return engine::errorTexts(errors); }

}  // namespace scenetest

using scenetest::ScOther;
using scenetest::ScProbe;
using scenetest::ScWatcher;

// The strings are the keys of "fields" and the method names of "onPress" calls in the tests' JSON,
// so they must match it exactly.
SC_COMPONENT(ScProbe) {
  t.field("label", &ScProbe::label);
  t.field("count", &ScProbe::count);
  t.field("speed", &ScProbe::speed);
  t.field("flag", &ScProbe::flag);
  t.field("offset", &ScProbe::offset);
  t.field("tint", &ScProbe::tint);
  t.field("target", &ScProbe::target);
  t.field("buddy", &ScProbe::buddy);
  t.field("levels", &ScProbe::levels);
  t.field("targets", &ScProbe::targets);
  t.field("spawn", &ScProbe::spawn);
  t.field("onPress", &ScProbe::onPress);
  t.method("Ping", &ScProbe::Ping);
  t.method("Add", &ScProbe::Add);
  t.method("Say", &ScProbe::Say);
}

SC_COMPONENT(ScOther) { t.field("value", &ScOther::value); }

SC_COMPONENT(ScWatcher) { t.field("lookFor", &ScWatcher::lookFor); }
