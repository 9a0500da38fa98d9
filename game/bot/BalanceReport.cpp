/*
 * Boils a batch of bot games down to figures for each mode and level, holds those figures against
 * the balance goals and writes both as markdown. The steps feed one another: what summarise
 * returns goes to judge, and balanceMarkdown takes the layouts with their verdict, printing the
 * verdict as given without working it out again. No state is kept between calls.
 */
#include "game/bot/BalanceReport.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <sstream>

namespace {

std::string layoutName(int mode, int level) { return std::string(modeName(mode)) + " " + std::to_string(level); }

// Rounds for display only; judge compares the unrounded share, so 0.854 is listed as too slow yet
// reads "85%".
std::string percent(float share) { return std::to_string(static_cast<int>(std::lround(share * 100))) + "%"; }

// "easier" = more wins, or a lower median share of the countdown.
bool easier(const LayoutBalance& harder, const LayoutBalance& softer) {
  // Cross-multiplied to compare win rates over unequal run counts without dividing: 8 of 10
  // against 3 of 4 gives 32 > 30, so the harder one has more wins.
  const bool moreWins = harder.wins * softer.runs > softer.wins * harder.runs;
  return moreWins || harder.medianShare < softer.medianShare;
}

void list(std::ostringstream& out, const char* goal, const std::vector<std::string>& misses) {
  out << "- " << goal << ": " << (misses.empty() ? "met" : "missed by");
  for (size_t i = 0; i < misses.size(); ++i) out << (i ? ", " : " ") << misses[i];
  out << "\n";
}

}  // namespace

// Takes its own copy, so sorting leaves the caller's order alone.
float median(std::vector<float> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

std::vector<LayoutBalance> summarise(std::span<const BotResult> results) {
  std::map<std::pair<int, int>, std::vector<const BotResult*>> byLayout;
  for (const BotResult& r : results) byLayout[{r.job.mode, r.job.level}].push_back(&r);
  std::vector<LayoutBalance> out;
  for (const auto& [key, runs] : byLayout) {
    LayoutBalance b;
    b.mode = key.first;
    b.level = key.second;
    b.runs = static_cast<int>(runs.size());
    std::vector<float> shares, healths, wonSeconds;
    for (const BotResult* r : runs) {
      // A run that stopped before its level began still has countdown 0; the maximum keeps such a
      // run from hiding the real value.
      b.countdown = std::max(b.countdown, r->countdown);
      b.wins += r->won ? 1 : 0;
      shares.push_back(r->won && r->countdown > 0 ? r->seconds / r->countdown : 1.0f);
      healths.push_back(r->won ? r->health : 0.0f);
      if (r->won) wonSeconds.push_back(r->seconds);
    }
    // Only wins count here, so this need not equal medianShare times countdown: wins at 40 s and
    // 60 s plus one loss, of 100 s, give 50 s but a share of 0.6.
    b.medianSeconds = median(wonSeconds);
    b.medianShare = median(shares);
    b.medianHealth = median(healths);
    out.push_back(b);
  }
  return out;
}

BalanceVerdict judge(std::span<const LayoutBalance> layouts) {
  BalanceVerdict v;
  std::map<std::pair<int, int>, const LayoutBalance*> at;
  for (const LayoutBalance& b : layouts) {
    at[{b.mode, b.level}] = &b;
    const std::string name = layoutName(b.mode, b.level);
    // In whole numbers, 4 of 5 passes (40 against 40) and 3 of 4 misses (30 against 32). Zero runs
    // need their own test, since 0 < 0 would pass.
    if (b.runs == 0 || b.wins * 10 < BalanceVerdict::kWinsNeeded * b.runs)
      v.wins.push_back(name + " (" + std::to_string(b.wins) + "/" + std::to_string(b.runs) + ")");
    if (b.medianShare < BalanceVerdict::kShortest || b.medianShare > BalanceVerdict::kLongest)
      v.times.push_back(name + " (" + percent(b.medianShare) + ")");
  }
  // A second pass, because the softer mode may come later in the input; a layout whose softer mode
  // is absent is skipped.
  for (const LayoutBalance& b : layouts) {
    if (b.mode == 0) continue;
    auto softer = at.find({b.mode - 1, b.level});
    if (softer == at.end() || !easier(b, *softer->second)) continue;
    v.order.push_back(layoutName(b.mode, b.level) + " easier than " + layoutName(b.mode - 1, b.level));
  }
  return v;
}

std::string balanceMarkdown(std::span<const LayoutBalance> layouts, const BalanceVerdict& verdict, int seeds) {
  std::ostringstream out;
  out << "# Level balance\n\n"
      << "Every layout played by the bot (`stickcity bot --all`) with " << seeds
      << " seeds. Time is the game time to the last target's defeat as a share of the level's countdown; "
         "a lost run counts as the whole countdown and as no health left.\n\n"
      << "| Mode | Level | Wins | Median time | Median won time | Median health left | Countdown |\n"
      << "|---|---:|---:|---:|---:|---:|---:|\n";
  for (const LayoutBalance& b : layouts) {
    char figures[64];
    std::snprintf(figures, sizeof figures, "%.0f s | %.1f", static_cast<double>(b.medianSeconds),
                  static_cast<double>(b.medianHealth));
    out << "| " << modeName(b.mode) << " | " << b.level << " | " << b.wins << "/" << b.runs << " | "
        << percent(b.medianShare) << " | " << figures << " | " << static_cast<int>(b.countdown) << " s |\n";
  }
  out << "\n## Goals\n\n";
  // These texts spell out the limits by hand, so a change to the BalanceVerdict constants has to
  // be repeated here.
  list(out, "every layout won in at least 8 of 10 seeds", verdict.wins);
  list(out, "median time between 35% and 85% of the countdown", verdict.times);
  list(out, "at each level Hard no easier than Normal, Normal no easier than Easy", verdict.order);
  out << "\n" << (verdict.met() ? "All goals met." : "Some goals missed.") << "\n";
  return out.str();
}
