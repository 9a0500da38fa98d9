/*
 * Turns bot results into a balance report in three steps: runs are grouped into one set of medians
 * per layout, the layouts are checked against each profile's goals, and both are written out as
 * markdown. The steps share no state, so each works on whatever the caller passes on. A goal is
 * met when no layout was recorded as missing it, which makes the lists of misses the whole
 * verdict.
 */
#include "game/bot/BalanceReport.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <sstream>
#include <tuple>

namespace {

using V = BalanceVerdict;

std::string layoutName(int mode, int level) { return std::string(modeName(mode)) + " " + std::to_string(level); }

std::string percent(float share) { return std::to_string(static_cast<int>(std::lround(share * 100))) + "%"; }

std::string wonOf(const LayoutBalance& b) {
  return layoutName(b.mode, b.level) + " (" + std::to_string(b.wins) + "/" + std::to_string(b.runs) + ")";
}

// At least `per10` of every 10 runs won.
bool wonAtLeast(const LayoutBalance& b, int per10) { return b.runs > 0 && b.wins * 10 >= per10 * b.runs; }
// Whole-number products avoid rounding at the limit: 9 wins of 10 against 9 gives 90 <= 90 and
// passes, 10 of 10 gives 100 and does not. A layout with no runs passes here but fails wonAtLeast.
bool wonAtMost(const LayoutBalance& b, int per10) { return b.wins * 10 <= per10 * b.runs; }

// "easier" = more wins, or a lower median share of the countdown.
bool easier(const LayoutBalance& harder, const LayoutBalance& softer) {
  // Win rates are compared by cross-multiplying, so different run counts are fair and zero runs
  // divide nothing: 9 of 10 against 4 of 5 gives 45 > 40, more wins. Equal rates are not easier.
  const bool moreWins = harder.wins * softer.runs > softer.wins * harder.runs;
  return moreWins || harder.medianShare < softer.medianShare;
}

std::string levels(int from, int to) { return std::to_string(from) + "-" + std::to_string(to); }

// Appends one profile's goals to the list. The texts are built from the same constants the checks
// use, so changing a limit changes both.
void judgeProfile(BotProfile profile, std::span<const LayoutBalance> layouts, std::vector<BalanceGoal>& goals) {
  const std::string who = std::string(profileName(profile)) + ": ";
  // Keyed by mode, then level, so misses come out in that order and the next softer mode can be
  // looked up. The pointers refer to the caller's layouts; if a layout appears twice, the later
  // one counts.
  std::map<std::pair<int, int>, const LayoutBalance*> at;
  for (const LayoutBalance& b : layouts)
    if (b.profile == profile) at[{b.mode, b.level}] = &b;
  // A profile that was not played adds no goals; otherwise they would all read as met, having no
  // misses.
  if (at.empty()) return;
  const bool expert = profile == BotProfile::Expert;
  // All five are filled in whatever the profile, but only the ones belonging to it are pushed at
  // the end.
  BalanceGoal wins, threat, first, easy, hard;
  BalanceGoal times{
      who + "median time between " + percent(V::kShortest) + " and " + percent(V::kLongest) + " of the countdown", {}};
  BalanceGoal order{who + "at each level Hard no easier than Normal, Normal no easier than Easy", {}};
  wins.text = who + "every layout won in at least " + std::to_string(V::kExpertWins) + " of 10 seeds";
  threat.text = who + "on Hard " + levels(V::kThreatFrom, V::kLastChecked) + " median health left at most " +
                std::to_string(static_cast<int>(V::kExpertHardHealthAtMost)) + " of 10";
  first.text = who + "Easy " + levels(1, V::kNoviceFirstLevels) + " won in at least " +
               std::to_string(V::kNoviceFirstWins) + " of 10 seeds";
  easy.text = who + "every Easy level won in at least " + std::to_string(V::kNoviceEasyWins) + " of 10 seeds";
  hard.text = who + "Hard " + levels(V::kNoviceHardFrom, V::kLastChecked) + " won in at most " +
              std::to_string(V::kNoviceHardWinsAtMost) + " of 10 seeds";
  for (const auto& [key, b] : at) {
    const auto [mode, level] = key;
    // Both limits are themselves allowed.
    if (b->medianShare < V::kShortest || b->medianShare > V::kLongest)
      times.misses.push_back(layoutName(mode, level) + " (" + percent(b->medianShare) + ")");
    if (mode > 0) {
      // Only the neighbouring mode is compared, and a level missing from it is skipped, so a
      // partial set of layouts raises no false miss.
      auto softer = at.find({mode - 1, level});
      if (softer != at.end() && easier(*b, *softer->second))
        order.misses.push_back(layoutName(mode, level) + " easier than " + layoutName(mode - 1, level));
    }
    if (expert) {
      if (!wonAtLeast(*b, V::kExpertWins)) wins.misses.push_back(wonOf(*b));
      if (mode == 2 && level >= V::kThreatFrom && level <= V::kLastChecked &&
          b->medianHealth > V::kExpertHardHealthAtMost) {
        char health[16];
        std::snprintf(health, sizeof health, "%.1f", static_cast<double>(b->medianHealth));
        threat.misses.push_back(layoutName(mode, level) + " (" + health + ")");
      }
    } else {
      // These levels are held to two goals. Easy 2 won in 7 of 10 misses only this one (70 < 80);
      // won in 5 of 10 it misses the wider Easy goal too (50 < 60).
      if (mode == 0 && level <= V::kNoviceFirstLevels && !wonAtLeast(*b, V::kNoviceFirstWins))
        first.misses.push_back(wonOf(*b));
      if (mode == 0 && !wonAtLeast(*b, V::kNoviceEasyWins)) easy.misses.push_back(wonOf(*b));
      if (mode == 2 && level >= V::kNoviceHardFrom && level <= V::kLastChecked &&
          !wonAtMost(*b, V::kNoviceHardWinsAtMost))
        hard.misses.push_back(wonOf(*b));
    }
  }
  // The order of pushing is the order of the report's goal list.
  if (expert) {
    goals.push_back(wins);
    goals.push_back(threat);
  } else {
    goals.push_back(first);
    goals.push_back(easy);
    goals.push_back(hard);
  }
  goals.push_back(times);
  goals.push_back(order);
}

void table(std::ostringstream& out, BotProfile profile, std::span<const LayoutBalance> layouts) {
  out << "| Mode | Level | Wins | Median time | Median won time | Median health left | Countdown |\n"
      << "|---|---:|---:|---:|---:|---:|---:|\n";
  for (const LayoutBalance& b : layouts) {
    if (b.profile != profile) continue;
    // Holds two table cells with the bar between them, so they must stay in the header's order:
    // won time, then health.
    char figures[64];
    std::snprintf(figures, sizeof figures, "%.0f s | %.1f", static_cast<double>(b.medianSeconds),
                  static_cast<double>(b.medianHealth));
    out << "| " << modeName(b.mode) << " | " << b.level << " | " << b.wins << "/" << b.runs << " | "
        << percent(b.medianShare) << " | " << figures << " | " << static_cast<int>(b.countdown) << " s |\n";
  }
}

}  // namespace

bool BalanceVerdict::met() const {
  // True for an empty list as well, so a verdict on no layouts counts as met.
  return std::all_of(goals.begin(), goals.end(), [](const BalanceGoal& g) { return g.met(); });
}

// Takes its own copy because it sorts: {3, 1, 2} gives 2, {1, 2, 3, 4} gives 2.5.
float median(std::vector<float> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

std::vector<LayoutBalance> summarise(std::span<const BotResult> results) {
  // The tuple's order, profile, mode, level, sets the order of the returned layouts. The pointers
  // refer to the caller's results and are used only within this call.
  std::map<std::tuple<int, int, int>, std::vector<const BotResult*>> byLayout;
  for (const BotResult& r : results) byLayout[{static_cast<int>(r.job.profile), r.job.mode, r.job.level}].push_back(&r);
  std::vector<LayoutBalance> out;
  for (const auto& [key, runs] : byLayout) {
    LayoutBalance b;
    b.profile = static_cast<BotProfile>(std::get<0>(key));
    b.mode = std::get<1>(key);
    b.level = std::get<2>(key);
    b.runs = static_cast<int>(runs.size());
    // Shares and healths get an entry from every run, wonSeconds only from wins, so the medians
    // can rest on different numbers of runs.
    std::vector<float> shares, healths, wonSeconds;
    for (const BotResult* r : runs) {
      b.countdown = std::max(b.countdown, r->countdown);
      b.wins += r->won ? 1 : 0;
      // A win in 42 s of 60 s gives 0.7, a loss 1.0. Once more than half the runs are lost the
      // median itself is 1.0, so such a layout misses the time goal too.
      shares.push_back(r->won && r->countdown > 0 ? r->seconds / r->countdown : 1.0f);
      healths.push_back(r->won ? r->health : 0.0f);
      if (r->won) wonSeconds.push_back(r->seconds);
    }
    b.medianSeconds = median(wonSeconds);
    b.medianShare = median(shares);
    b.medianHealth = median(healths);
    out.push_back(b);
  }
  return out;
}

BalanceVerdict judge(std::span<const LayoutBalance> layouts) {
  BalanceVerdict v;
  for (BotProfile p : {BotProfile::Expert, BotProfile::Novice}) judgeProfile(p, layouts, v.goals);
  return v;
}

// The seeds number is only quoted in the introduction; the win counts come from the layouts.
std::string balanceMarkdown(std::span<const LayoutBalance> layouts, const BalanceVerdict& verdict, int seeds) {
  std::ostringstream out;
  out << "# Level balance\n\n"
      << "Every layout played by the bot (`stickcity bot --all`) with " << seeds
      << " seeds, by each profile: the expert plays as well as it can, the novice as a new player does "
         "(reading the objective first, late reactions, rough aim, straight at the nearest target). Time is "
         "the game time from the scene's start to the last target's defeat as a share of the level's "
         "countdown; a lost run counts as the whole countdown and as no health left.\n";
  for (BotProfile p : {BotProfile::Expert, BotProfile::Novice}) {
    // Leaves out the heading and table of a profile that has no layouts.
    if (std::none_of(layouts.begin(), layouts.end(), [p](const LayoutBalance& b) { return b.profile == p; })) continue;
    out << "\n## " << (p == BotProfile::Novice ? "Novice" : "Expert") << "\n\n";
    table(out, p, layouts);
  }
  out << "\n## Goals\n\n";
  for (const BalanceGoal& g : verdict.goals) {
    out << "- " << g.text << ": " << (g.met() ? "met" : "missed by");
    for (size_t i = 0; i < g.misses.size(); ++i) out << (i ? ", " : " ") << g.misses[i];
    out << "\n";
  }
  out << "\n" << (verdict.met() ? "All goals met." : "Some goals missed.") << "\n";
  return out.str();
}
