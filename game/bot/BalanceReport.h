#pragma once

#include <span>
#include <string>
#include <vector>

#include "game/bot/BotRun.h"

/// One layout's figures over its seeds.
struct LayoutBalance {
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

/// What the balance asks of the layouts, and which layouts miss it.
struct BalanceVerdict {
  static constexpr int kWinsNeeded = 8;  // of 10 seeds
  static constexpr float kShortest = 0.35f, kLongest = 0.85f;
  std::vector<std::string> wins;   // layouts won too seldom
  std::vector<std::string> times;  // layouts too quick or too slow
  std::vector<std::string> order;  // levels where a harder mode is easier
  bool met() const { return wins.empty() && times.empty() && order.empty(); }
};

/// Groups results by layout (mode, level), in mode then level order.
std::vector<LayoutBalance> summarise(std::span<const BotResult> results);

/// Checks every layout against the goals: won in at least kWinsNeeded of 10 seeds (the same share
/// of other seed counts), median share between kShortest and kLongest, and at each level Hard no
/// easier than Normal nor Normal than Easy, where easier means more wins or a lower median share.
BalanceVerdict judge(std::span<const LayoutBalance> layouts);

/// The report as markdown: a table of every layout, then the goals with what misses them.
std::string balanceMarkdown(std::span<const LayoutBalance> layouts, const BalanceVerdict& verdict, int seeds);

/// The median of the values (the mean of the middle two for an even count); 0 for none.
float median(std::vector<float> values);
