/*
 * Plays one level per job, without drawing on a previous run: a fresh launch with an in-memory
 * store, a world, and a bot service that works the controls while frames are stepped at a fixed
 * length. The mode and level are set before the scene loads, and the outcome is read from the
 * session, the timer and the hero's health after each frame.
 */
#include "game/bot/BotRun.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

#include "engine/anim/AnimatorControllerLibrary.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/AppConfig.h"
#include "engine/scene/AssetsRoot.h"
#include "engine/scene/SceneManager.h"
#include "engine/store/MemorySettingsStore.h"
#include "engine/store/SettingsStore.h"
#include "game/bot/LevelBot.h"
#include "game/enemies/StickmanController.h"
#include "game/level/LevelController.h"
#include "game/level/LevelFlags.h"
#include "game/level/Timer.h"
#include "game/player/PlayerHealht.h"
#include "game/session/SceneList.h"
#include "game/session/Session.h"

using namespace engine;

namespace {

const char* const kModes[] = {"Easy", "Normal", "Hard"};
// After the countdown a level is decided; this much more is only a guard against a hang.
constexpr float kGuardSeconds = 8;

// Each stickman's patrol is drawn from the run's seed, as a fresh launch of the game would
// draw it from its own clock.
void seedPatrols(World& world, uint64_t seed) {
  // The product is cut to 32 bits and each stickman adds 7919 more: seed 0 gives 7919, 15838,
  // 23757. A run repeats only if the stickmen are found in the same order.
  uint32_t n = 0;
  for (auto* s : world.findObjectsOfType<StickmanController>())
    s->seedPatrol(static_cast<uint32_t>(seed * 2654435761u) + 7919u * ++n);
}

std::string endingOf(const PlayerHealht& health, const Timer& timer) {
  // Checked first, so a hero dying as the clock runs out is "defeated". "fell" is what remains
  // when neither test holds.
  if (health.dying()) return "defeated";
  if (!timer.isCountingDown && timer.currentTime <= 0) return "time up";
  return "fell";
}

// Declare it before the World, so that the world is destroyed first, while the runtime and the
// store still exist. The settings hold the address of store, so a Launch must stay where it was
// built.
struct Launch {
  Launch() {
    setAssetsRoot(assets);
    setSettings(&store);
    Debug::setEcho(false, false);
    AnimatorControllerLibrary::instance().setDirectory(assetsRoot() / "animators");
    installAppConfig(assetsRoot() / "config" / "app.json");
  }
  // Each game is a launch of its own, on the assets folder of the command that plays them
  // (read before this launch begins).
  std::filesystem::path assets = assetsRoot();
  Runtime runtime;
  MemorySettingsStore store;
};

}  // namespace

const char* modeName(int mode) { return mode >= 0 && mode < 3 ? kModes[mode] : "?"; }

int modeFromName(const std::string& name) {
  for (int m = 0; m < 3; ++m) {
    std::string a = name, b = kModes[m];
    // The unsigned char parameter matters: tolower is undefined for negative char values.
    std::transform(a.begin(), a.end(), a.begin(), [](unsigned char c) { return std::tolower(c); });
    std::transform(b.begin(), b.end(), b.begin(), [](unsigned char c) { return std::tolower(c); });
    if (a == b) return m;
  }
  return -1;
}

int shippedLevelCount() {
  Launch launch;
  World world;
  if (!world.service<SceneManager>().loadSceneNow(scenes::kLevel).empty()) return 0;
  auto* controller = world.findObjectOfType<LevelController>(true);
  return controller ? static_cast<int>(controller->levels.size()) : 0;
}

// Failures to set up return early with the reason in ending and won left unset. The fps must be
// above zero, as the frame length is its inverse.
BotResult playLevel(const BotJob& job, float fps, std::ostream* trace) {
  BotResult r;
  r.job = job;
  Launch launch;
  launch.store.setInt("Mode", job.mode);
  // Jobs count levels from 1, the flags from 0: level 3 is passed as 2.
  applyLevelFlags(job.level - 1, 0);
  World world;
  world.service<InputSystem>();
  auto& bot = world.service<LevelBot>();
  const float frame = 1.0f / fps;
  bot.start(job.seed, frame);
  bot.setTrace(trace);
  if (!world.service<SceneManager>().loadSceneNow(scenes::kLevel).empty()) {
    r.ending = "no level scene";
    return r;
  }
  auto* timer = world.findObjectOfType<Timer>(true);
  auto* controller = world.findObjectOfType<LevelController>(true);
  PlayerHealht* health = timer ? timer->m_PlayerHealht.get() : nullptr;
  if (!timer || !controller || !health) {
    r.ending = "no timer, controller or hero";
    return r;
  }
  // A level the scene has no layout for would be "won" at once, with nothing to defeat.
  if (job.level < 1 || job.level > static_cast<int>(controller->levels.size())) {
    r.ending = "no such level";
    return r;
  }
  // One frame runs before the patrols are seeded and the countdown and Score are read; the loop's
  // frames come on top of it.
  world.runFrame(frame);
  seedPatrols(world, job.seed);
  r.countdown = timer->currentMaxTime;
  const int coinsBefore = launch.store.getInt("Score");
  const GameObject* over = health->overPanel.get();
  // A 60 s countdown at 60 fps allows (60 + 8) * 60 = 4080 frames; if they run out, the ending
  // stays "undecided".
  const int frames = static_cast<int>((r.countdown + kGuardSeconds) * fps);
  r.ending = "undecided";
  for (int i = 0; i < frames; ++i) {
    world.runFrame(frame);
    // Tested before the losing conditions, so a frame that meets both counts as a win.
    if (session().completeTimer) {
      r.won = true;
      r.ending = "won";
      break;
    }
    if ((over && over->activeSelf()) || health->dying()) {
      r.ending = endingOf(*health, *timer);
      break;
    }
  }
  // Taken before the extra frame below, so that frame cannot change the time; health and coins are
  // read after it.
  r.seconds = timer->currentMaxTime - timer->currentTime;
  if (r.won) world.runFrame(frame);  // the win's bonus is paid by the routine it starts
  r.health = std::max(0.0f, health->playerHealth);
  r.coins = launch.store.getInt("Score") - coinsBefore;
  r.targetsLeft = static_cast<int>(world.countWithTag("Target"));
  return r;
}

std::string describe(const BotResult& r) {
  // A longer line is cut to fit, since snprintf never writes past the size given.
  char line[256];
  const float share = r.countdown > 0 ? 100 * r.seconds / r.countdown : 0;
  std::snprintf(line, sizeof line, "%s level %d seed %llu: %s in %.1f s of %.0f s (%.0f%%), health %.0f/10, %+d coins",
                modeName(r.job.mode), r.job.level, static_cast<unsigned long long>(r.job.seed), r.ending.c_str(),
                r.seconds, r.countdown, share, r.health, r.coins);
  return line;
}
