#pragma once

#include <span>
#include <string>
#include <vector>

#include "game/bot/BotRun.h"

/// One layout's figures over its seeds, for one profile.
struct LayoutBalance {
  BotProfile profile = BotProfile::Expert;
  int mode = 0, level = 1;
  int runs = 0, wins = 0;
  float countdown = 0;
  /// Median time used as a share of the countdown (0..1); a lost run counts as the whole countdown.
  float medianShare = 0;
  /// Median game time of the won runs, in seconds (0 when none was won).
  float medianSeconds = 0;
  /// Median health left; a lost run counts as 0.
  float medianHealth = 0;
};

/// One thing the balance asks, and the layouts (or levels) that miss it.
struct BalanceGoal {
  std::string text;
  std::vector<std::string> misses;
  bool met() const { return misses.empty(); }
};

/// What the balance asks of the layouts, goal by goal, for each profile played.
struct BalanceVerdict {
  // Wins are counted per 10 seeds: with another number of seeds, the same share.
  static constexpr int kExpertWins = 8;       // every layout
  static constexpr int kNoviceFirstWins = 8;  // Easy 1 to kNoviceFirstLevels
  static constexpr int kNoviceFirstLevels = 3;
  static constexpr int kNoviceEasyWins = 6;        // every Easy layout
  static constexpr int kNoviceHardWinsAtMost = 9;  // Hard from kNoviceHardFrom to kLastChecked
  static constexpr int kNoviceHardFrom = 8;
  static constexpr float kExpertHardHealthAtMost = 6;  // Hard from kThreatFrom to kLastChecked
  static constexpr int kThreatFrom = 6;
  static constexpr int kLastChecked = 10;
  static constexpr float kShortest = 0.35f, kLongest = 0.85f;
  std::vector<BalanceGoal> goals;
  bool met() const;
};

/// Groups results by profile (expert first), mode and level, in that order.
std::vector<LayoutBalance> summarise(std::span<const BotResult> results);

/// Checks the layouts against the goals of each profile they hold. Both profiles: median share
/// between kShortest and kLongest, and at each level Hard no easier than Normal nor Normal than
/// Easy, where easier means more wins or a lower median share. The expert: every layout won in
/// kExpertWins of 10 seeds, and on Hard kThreatFrom to kLastChecked a median health left of at
/// most kExpertHardHealthAtMost. The novice: Easy 1 to kNoviceFirstLevels won in kNoviceFirstWins
/// of 10, every Easy layout in kNoviceEasyWins, Hard kNoviceHardFrom to kLastChecked in at most
/// kNoviceHardWinsAtMost.
BalanceVerdict judge(std::span<const LayoutBalance> layouts);

/// The report as markdown: a table of every layout per profile, then each goal, met or missed by
/// what.
std::string balanceMarkdown(std::span<const LayoutBalance> layouts, const BalanceVerdict& verdict, int seeds);

/// The median of the values (the mean of the middle two for an even count); 0 for none.
float median(std::vector<float> values);
