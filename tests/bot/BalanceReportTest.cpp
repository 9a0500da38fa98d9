// The balance report: figures per layout, the goals and the table.
#include <gtest/gtest.h>

#include "game/bot/BalanceReport.h"

namespace {

// One made-up result. Modes 0, 1 and 2 are Easy, Normal and Hard; with the default countdown of
// 100 s the seconds read directly as percent.
BotResult run(int mode, int level, bool won, float seconds, float health = 8, float countdown = 100) {
  BotResult r;
  r.job = {mode, level, 1};
  r.won = won;
  r.seconds = seconds;
  r.countdown = countdown;
  r.health = health;
  return r;
}

// A layout with `wins` won runs of 10, each taking `share` of a 100 s countdown.
std::vector<BotResult> layout(int mode, int level, int wins, float share) {
  std::vector<BotResult> out;
  for (int i = 0; i < 10; ++i) out.push_back(run(mode, level, i < wins, share * 100));
  return out;
}

// Uses EXPECT because ASSERT cannot be used in a function that returns a value; the empty balance
// keeps a failed test from reading a missing element.
LayoutBalance only(const std::vector<BotResult>& results) {
  const auto layouts = summarise(results);
  EXPECT_EQ(layouts.size(), 1u);
  return layouts.empty() ? LayoutBalance{} : layouts.front();
}

TEST(BalanceMedian, OfOddAndEvenCounts) {
  EXPECT_FLOAT_EQ(median({3, 1, 2}), 2);
  // An even count takes the mean of the middle two: sorted 1, 2, 3, 4 gives (2 + 3) / 2 = 2.5.
  EXPECT_FLOAT_EQ(median({4, 1, 3, 2}), 2.5f);
  EXPECT_FLOAT_EQ(median({}), 0);
}

TEST(BalanceSummary, ALostRunCountsAsTheWholeCountdownAndNoHealth) {
  // The lost run's own 20 s and health of 5 must not show. Counted as they stand, the 20 s would
  // pull the median of the seconds from 45 down to 40.
  const LayoutBalance b = only({run(1, 2, true, 40, 6), run(1, 2, true, 50, 8), run(1, 2, false, 20, 5)});
  EXPECT_EQ(b.runs, 3);
  EXPECT_EQ(b.wins, 2);
  EXPECT_FLOAT_EQ(b.medianShare, 0.5f) << "0.4, 0.5 and 1.0 for the loss";
  EXPECT_FLOAT_EQ(b.medianHealth, 6) << "6, 8 and 0 for the loss";
  EXPECT_FLOAT_EQ(b.medianSeconds, 45) << "of the won runs";
  EXPECT_FLOAT_EQ(b.countdown, 100);
}

TEST(BalanceSummary, LayoutsComeInModeThenLevelOrder) {
  // Given out of order on purpose; level 2 must come before level 10, so levels are compared as
  // numbers and not as text.
  const auto layouts = summarise(std::vector<BotResult>{run(2, 1, true, 1), run(0, 10, true, 1), run(0, 2, true, 1)});
  ASSERT_EQ(layouts.size(), 3u);
  EXPECT_EQ(std::pair(layouts[0].mode, layouts[0].level), std::pair(0, 2));
  EXPECT_EQ(std::pair(layouts[1].mode, layouts[1].level), std::pair(0, 10));
  EXPECT_EQ(std::pair(layouts[2].mode, layouts[2].level), std::pair(2, 1));
}

// Each row gives wins and countdown shares for the three modes at one level, then how many layouts
// should miss each of the three kinds of goal.
TEST(BalanceGoals, EachGoalNamesTheLayoutsThatMissIt) {
  struct Case {
    const char* name;
    int easyWins, normalWins, hardWins;
    float easy, normal, hard;
    size_t wins, times, order;
  };
  // Apart from the first and last rows, which meet all goals, each row breaks one goal. Hard with
  // 7 of 10 wins misses while 8 passes; an easy share of 0.3 is too quick while 0.4 is fine; equal
  // shares do not break the order.
  const Case cases[] = {
      {"balanced", 10, 10, 9, 0.4f, 0.55f, 0.7f, 0, 0, 0},
      {"hard won too seldom", 10, 10, 7, 0.4f, 0.55f, 0.7f, 1, 0, 0},
      {"easy trivial", 10, 10, 10, 0.3f, 0.55f, 0.7f, 0, 1, 0},
      {"hard out of reach", 10, 10, 10, 0.4f, 0.55f, 0.9f, 0, 1, 0},
      {"hard quicker than normal", 10, 10, 10, 0.4f, 0.6f, 0.5f, 0, 0, 1},
      {"normal won more often than easy", 8, 10, 8, 0.4f, 0.55f, 0.7f, 0, 0, 1},
      {"equal modes are not easier", 10, 10, 10, 0.5f, 0.5f, 0.5f, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<BotResult> results;
    for (auto part :
         {layout(0, 3, c.easyWins, c.easy), layout(1, 3, c.normalWins, c.normal), layout(2, 3, c.hardWins, c.hard)})
      results.insert(results.end(), part.begin(), part.end());
    // All three modes use level 3, so their layouts can be compared with one another for the order
    // goal.
    const BalanceVerdict v = judge(summarise(results));
    EXPECT_EQ(v.wins.size(), c.wins);
    EXPECT_EQ(v.times.size(), c.times);
    EXPECT_EQ(v.order.size(), c.order);
    // The sum is taken before the comparison: the verdict is met exactly when no goal has a miss.
    EXPECT_EQ(v.met(), c.wins + c.times + c.order == 0);
  }
}

TEST(BalanceTable, OneRowPerLayoutAndTheVerdict) {
  std::vector<BotResult> results = layout(0, 1, 9, 0.42f);
  auto hard = layout(2, 1, 4, 0.6f);
  results.insert(results.end(), hard.begin(), hard.end());
  const auto layouts = summarise(results);
  const BalanceVerdict verdict = judge(layouts);
  const std::string md = balanceMarkdown(layouts, verdict, 10);
  EXPECT_NE(md.find("| Easy | 1 | 9/10 | 42% | 42 s | 8.0 | 100 s |"), std::string::npos) << md;
  // Six of the ten runs are lost and count as the whole countdown, so the median is 100% although
  // the won runs took 60%.
  EXPECT_NE(md.find("| Hard | 1 | 4/10 | 100% |"), std::string::npos) << md;
  EXPECT_NE(md.find("missed by Hard 1 (4/10)"), std::string::npos) << md;
  EXPECT_NE(md.find("Some goals missed."), std::string::npos);
}

}  // namespace
