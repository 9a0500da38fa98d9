/*
 * Runs the bot either on one layout or on all of them. The profile name is checked first as both
 * ways need it; the mode name matters only for a single game. The single game's exit code tells
 * whether it was won, while the full run builds a list of jobs, plays them through the pool and
 * turns the results into a balance report.
 */
#include "app/BotCommand.h"

#include <chrono>
#include <fstream>
#include <span>
#include <thread>

#include "app/BotPool.h"
#include "engine/scene/AssetsRoot.h"
#include "game/bot/BalanceReport.h"

namespace app {

namespace {

int playOne(const AppOptions::Bot& o, int mode, BotProfile profile, std::ostream& out, std::ostream& err) {
  // A count of 0, which playEvery treats as a scene that cannot be loaded, is caught here too,
  // since the smallest level is 1.
  const int levels = shippedLevelCount();
  if (o.level > levels) {
    err << "stickcity bot: --level " << o.level << " is beyond the " << levels << " levels of the level scene\n";
    return 2;
  }
  const BotResult r = playLevel({mode, o.level, o.seed, profile}, 60, o.trace ? &out : nullptr);
  out << describe(r) << "\n";
  return r.won ? 0 : 1;
}

int playEvery(const AppOptions::Bot& o, std::span<const BotProfile> profiles, std::ostream& out, std::ostream& err) {
  const auto began = std::chrono::steady_clock::now();
  const int levels = shippedLevelCount();
  if (levels == 0) {
    err << "stickcity bot: the level scene cannot be loaded\n";
    return 1;
  }
  std::vector<BotJob> jobs;
  // One job for each profile, mode, level and seed, with the seed changing fastest. Two profiles,
  // 3 modes, 10 levels and 10 seeds would make 600 games.
  for (BotProfile profile : profiles)
    for (int mode = 0; mode < 3; ++mode)
      for (int level = 1; level <= levels; ++level)
        for (int seed = 1; seed <= o.seeds; ++seed) jobs.push_back({mode, level, static_cast<uint64_t>(seed), profile});
  // hardware_concurrency() may return 0 when the number of cores is unknown, hence the floor of
  // one.
  const int workers = o.jobs > 0 ? o.jobs : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  const std::vector<BotResult> results = playAll(jobs, workers);
  const std::vector<LayoutBalance> layouts = summarise(results);
  const BalanceVerdict verdict = judge(layouts);
  const std::string report = balanceMarkdown(layouts, verdict, o.seeds);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
  // The timing goes to err, so out carries nothing but the report and can be redirected to a file.
  err << "stickcity bot: " << jobs.size() << " games in " << seconds << " s with " << workers << " workers; "
      << (verdict.met() ? "every goal met" : "goals missed") << "\n";
  if (o.out.empty()) {
    out << report;
    return 0;
  }
  std::ofstream file(o.out);
  // A failed open leaves the stream in a failed state, so this one test covers that as well.
  if (!(file << report)) {
    err << "stickcity bot: cannot write " << o.out.string() << "\n";
    return 1;
  }
  return 0;
}

}  // namespace

int runBotCommand(const AppOptions& options, std::ostream& out, std::ostream& err) {
  // Must come before the levels are counted or played, as those read the shipped assets.
  if (!options.assetsDir.empty()) engine::setAssetsRoot(options.assetsDir);
  const AppOptions::Bot& o = options.bot;
  BotProfile profile = BotProfile::Expert;
  if (!o.profile.empty() && !profileFromName(o.profile, profile)) {
    err << "stickcity bot: --profile expects expert or novice, got '" << o.profile << "'\n";
    return 2;
  }
  if (o.all) {
    const BotProfile both[] = {BotProfile::Expert, BotProfile::Novice};
    return playEvery(
        o, o.profile.empty() ? std::span<const BotProfile>(both) : std::span<const BotProfile>(&profile, 1), out, err);
  }
  const int mode = modeFromName(o.mode);
  if (mode < 0) {
    err << "stickcity bot: --mode expects Easy, Normal or Hard, got '" << o.mode << "'\n";
    return 2;
  }
  return playOne(o, mode, profile, out, err);
}

}  // namespace app
