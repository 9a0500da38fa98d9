/*
 * Loads a real level scene into a test's world and gathers pointers to the objects tests look at.
 * The constructor loads the scene, keeps its errors as text and then calls refresh, which starts
 * at the LevelController and the Timer and follows their references. The pointers are borrowed
 * from the world, so a reload needs another refresh before they are used.
 */
#include "tests/level/SceneLevel.h"

#include <gtest/gtest.h>

#include "engine/anim/AnimatorControllerLibrary.h"
#include "engine/scene/AssetsRoot.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "tests/support/TestSupport.h"

using namespace engine;

namespace leveltest {

namespace {
template <class T>
std::vector<GameObject*> objects(const std::vector<Ref<T>>& refs) {
  std::vector<GameObject*> out;
  for (auto& r : refs) out.push_back(r.get());
  return out;
}
}  // namespace

SceneLevel::SceneLevel(World& w) : LevelHandles(w) {
  // The root comes first: the animator directory is built from it.
  setAssetsRoot(testsupport::sourceDir() / "assets");
  AnimatorControllerLibrary::instance().setDirectory(assetsRoot() / "animators");  // as the game does
  errors = errorTexts(world.service<SceneManager>().loadSceneNow(kLevelScene));
  refresh();
}

void SceneLevel::refresh() {
  controller = world.findObjectOfType<LevelController>(true);
  timer = world.findObjectOfType<Timer>(true);
  // Nothing below can be filled without both, so the test is marked failed and the other handles
  // keep their former values.
  if (!controller || !timer) {
    ADD_FAILURE() << "the level scene has no LevelController or Timer";
    return;
  }
  auto* c = controller;
  levels = objects(c->levels);
  objectives = objects(c->levelObjective);
  normal = objects(c->NormalMode);
  hard = objects(c->HardMode);
  vivive = objects(c->ViviveMode);
  heroes = objects(c->players);
  heroButtons = objects(c->PlayerButtons);
  selection = objects(c->SelectionPlayer);
  pausePanel = c->pausePanel.get();
  successPanel = c->successPanel.get();
  levelComplete = c->levelComplte.get();
  coinsGet = c->CoinsGet.get();
  totalEnemies = c->totalEnimes.get();
  displayScore = c->displayScore.get();
  coinText = c->coinText.get();
  timerText = timer->timerText.get();
  health = timer->m_PlayerHealht.get();
  // Without a health reference these four handles are not touched.
  if (health) {
    overPanel = health->overPanel.get();
    gameOverPanel = health->gameOverPanel.get();
    blood = health->bloodDamage.get();
    healthBar = health->healthBar.get();
  }
}

// With duplicate names the first object in world order wins.
GameObject* SceneLevel::find(const std::string& name) const {
  for (auto& go : world.objects())
    if (go->name() == name) return go.get();
  return nullptr;
}

// A missing object and an object without a Button end in the same failure, and the test runs on.
void SceneLevel::click(const std::string& buttonName) const {
  GameObject* go = find(buttonName);
  Button* button = go ? go->getComponent<Button>() : nullptr;
  if (!button) {
    ADD_FAILURE() << "no button '" << buttonName << "' in the level scene";
    return;
  }
  button->click();
}

}  // namespace leveltest
