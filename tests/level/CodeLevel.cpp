/*
 * Builds a whole level out of code and leaves it ready for its first frame. The constructor
 * creates the objects dormant, keeps pointers to them in the LevelHandles fields, then wires those
 * same objects into the LevelController, PlayerHealht and Timer components. Creation goes through
 * dormant(), which also records the object in dormant_, so the wake loop at the end reaches
 * everything that was built, in creation order.
 */
#include "tests/level/CodeLevel.h"

#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/Objects.h"

using namespace engine;

namespace leveltest {

namespace {
std::vector<Ref<GameObject>> refs(const std::vector<GameObject*>& list) {
  return {list.begin(), list.end()};
}
}  // namespace

GameObject& CodeLevel::dormant(const char* name, bool active) {
  GameObject& go = world.createDormant(name);
  go.setActive(active);
  dormant_.push_back(&go);
  return go;
}

std::vector<GameObject*> CodeLevel::makeList(const char* name, int count) {
  std::vector<GameObject*> out;
  // Names are numbered from zero, so makeList("Level", 10) gives Level0 to Level9. Entries start
  // inactive: one found active later was switched on by the code under test or by the test itself.
  // A count of zero gives an empty list.
  for (int i = 0; i < count; ++i) out.push_back(&dormant((std::string(name) + std::to_string(i)).c_str(), false));
  return out;
}

Text* CodeLevel::text(const char* name) { return &dormant(name).addComponent<Text>(); }

CodeLevel::CodeLevel(World& w, const CodeLevelOptions& o) : LevelHandles(w) {
  levels = makeList("Level", o.levelCount);
  objectives = makeList("Objective", o.objectiveCount);
  normal = makeList("Normal", o.layoutCount);
  hard = makeList("Hard", o.layoutCount);
  vivive = makeList("Easy", o.layoutCount);
  heroes = makeList("Hero", o.heroCount);
  heroButtons = makeList("HeroButtons", o.heroCount);
  selection = makeList("Selection", o.selectionCount);
  for (int i = 0; i < o.targets; ++i) targets.push_back(&dormant("Target"));
  for (auto* t : targets) t->setTag("Target");
  pausePanel = &dormant("PausePanel", false);
  successPanel = &dormant("SuccessPanel", false);
  levelComplete = &dormant("LevelComplete", false);
  overPanel = &dormant("OverPanel", false);
  gameOverPanel = &dormant("GameOverPanel", false);
  blood = &dormant("Blood", false);
  coinsGet = text("CoinsGet");
  totalEnemies = text("TotalEnemies");
  displayScore = text("DisplayScore");
  coinText = text("CoinText");
  timerText = text("TimerText");
  healthBar = &dormant("HealthBar").addComponent<Image>();

  GameObject& hub = dormant("LevelController");
  auto& source = hub.addComponent<AudioSource>();
  source.playOnAwake = false;
  controller = &hub.addComponent<LevelController>();
  controller->coin = AudioClip::named("coin");
  controller->levels = refs(levels);
  controller->levelObjective = refs(objectives);
  controller->NormalMode = refs(normal);
  controller->HardMode = refs(hard);
  controller->ViviveMode = refs(vivive);
  controller->players = refs(heroes);
  controller->PlayerButtons = refs(heroButtons);
  controller->SelectionPlayer = refs(selection);
  controller->pausePanel = pausePanel;
  controller->successPanel = successPanel;
  controller->levelComplte = levelComplete;
  controller->CoinsGet = coinsGet;
  controller->totalEnimes = totalEnemies;
  controller->displayScore = displayScore;
  controller->coinText = coinText;

  // With no heroes, health stays null and the timer is handed that null below.
  if (!heroes.empty()) {
    health = &heroes[0]->addComponent<PlayerHealht>();
    health->gameOverPanel = gameOverPanel;
    health->bloodDamage = blood;
    health->healthBar = healthBar;
    health->overPanel = overPanel;
  }
  GameObject& clock = dormant("Timer");
  timer = &clock.addComponent<Timer>();
  timer->maxTimer = o.maxTimer;
  timer->timerText = timerText;
  timer->m_PlayerHealht = health;

  // Waking must stay last: Timer looks up its maxTimer entry when it is woken, so a field filled
  // after this loop would come too late.
  for (auto* go : dormant_) world.wake(*go);
}

}  // namespace leveltest
