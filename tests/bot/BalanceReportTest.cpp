// The balance report: figures per layout, the goals and the table.
#include <gtest/gtest.h>

#include "game/bot/BalanceReport.h"

namespace {

BotResult run(int mode, int level, bool won, float seconds, float health = 8, float countdown = 100,
              BotProfile profile = BotProfile::Expert) {
  BotResult r;
  // The third field is the same for all runs, so runs of one layout are told apart by nothing but
  // their outcome and still count separately.
  r.job = {mode, level, 1, profile};
  r.won = won;
  r.seconds = seconds;
  r.countdown = countdown;
  r.health = health;
  return r;
}

// A layout with `wins` won runs of `runs`, each taking `share` of a 100 s countdown.
std::vector<BotResult> layout(int mode, int level, int wins, float share, BotProfile profile = BotProfile::Expert,
                              float health = 5, int runs = 10) {
  std::vector<BotResult> out;
  // The first `wins` runs are the won ones. A share of 0.42 becomes 42 s of the 100 s countdown;
  // lost runs carry the same seconds, which the summary does not use for them.
  for (int i = 0; i < runs; ++i) out.push_back(run(mode, level, i < wins, share * 100, health, 100, profile));
  return out;
}

void add(std::vector<BotResult>& to, const std::vector<BotResult>& more) {
  to.insert(to.end(), more.begin(), more.end());
}

// The goal whose line begins with `text`; a test fails when the verdict has none.
const BalanceGoal& goal(const BalanceVerdict& v, const std::string& text) {
  // rfind with position 0 can match only at the start, so this is a prefix test. The result refers
  // into v, so the verdict must outlive it.
  for (const BalanceGoal& g : v.goals)
    if (g.text.rfind(text, 0) == 0) return g;
  ADD_FAILURE() << "no goal " << text;
  // Static, because the function returns a reference and a local object would be gone by then.
  static const BalanceGoal none;
  return none;
}

LayoutBalance only(const std::vector<BotResult>& results) {
  const auto layouts = summarise(results);
  // A gtest ASSERT cannot be used in a function that returns a value, so the check is an EXPECT
  // and the empty case is handled by hand below.
  EXPECT_EQ(layouts.size(), 1u);
  return layouts.empty() ? LayoutBalance{} : layouts.front();
}

TEST(BalanceMedian, OfOddAndEvenCounts) {
  EXPECT_FLOAT_EQ(median({3, 1, 2}), 2);
  // Sorted this is 1, 2, 3, 4, and the two middle values average to 2.5.
  EXPECT_FLOAT_EQ(median({4, 1, 3, 2}), 2.5f);
  EXPECT_FLOAT_EQ(median({}), 0);
}

TEST(BalanceSummary, ALostRunCountsAsTheWholeCountdownAndNoHealth) {
  // The lost run's own 20 s must not count. Taken at face value it would pull the median share
  // down to 0.4 and the median seconds to 40, so losing quickly would look like playing well.
  const LayoutBalance b = only({run(1, 2, true, 40, 6), run(1, 2, true, 50, 8), run(1, 2, false, 20, 5)});
  EXPECT_EQ(b.runs, 3);
  EXPECT_EQ(b.wins, 2);
  EXPECT_FLOAT_EQ(b.medianShare, 0.5f) << "0.4, 0.5 and 1.0 for the loss";
  EXPECT_FLOAT_EQ(b.medianHealth, 6) << "6, 8 and 0 for the loss";
  EXPECT_FLOAT_EQ(b.medianSeconds, 45) << "of the won runs";
  EXPECT_FLOAT_EQ(b.countdown, 100);
}

TEST(BalanceSummary, LayoutsComeInModeThenLevelOrder) {
  // Levels sort as numbers: as text, 10 would come before 2.
  const auto layouts = summarise(std::vector<BotResult>{run(2, 1, true, 1), run(0, 10, true, 1), run(0, 2, true, 1)});
  ASSERT_EQ(layouts.size(), 3u);
  EXPECT_EQ(std::pair(layouts[0].mode, layouts[0].level), std::pair(0, 2));
  EXPECT_EQ(std::pair(layouts[1].mode, layouts[1].level), std::pair(0, 10));
  EXPECT_EQ(std::pair(layouts[2].mode, layouts[2].level), std::pair(2, 1));
}

TEST(BalanceGoals, EachGoalNamesTheLayoutsThatMissIt) {
  struct Case {
    const char* name;
    int easyWins, normalWins, hardWins;
    float easy, normal, hard;
    // How many layouts are expected to miss the goal on wins, on median time and on the order of
    // the modes.
    size_t wins, times, order;
  };
  // Each row after the first changes the balanced figures so that at most one goal is missed.
  // Seven wins of ten are too few while eight are enough; Easy at 0.3 is too quick and Hard at 0.9
  // too slow. Up to three losses in ten leave the median share alone: with 7 wins at 0.7 the fifth
  // and sixth of the sorted values are both still 0.7.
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
      add(results, part);
    const BalanceVerdict v = judge(summarise(results));
    EXPECT_EQ(goal(v, "expert: every layout won").misses.size(), c.wins);
    EXPECT_EQ(goal(v, "expert: median time").misses.size(), c.times);
    EXPECT_EQ(goal(v, "expert: at each level").misses.size(), c.order);
    EXPECT_EQ(v.met(), c.wins + c.times + c.order == 0);
    // A profile without runs gets no goals at all, rather than goals that are met by default.
    for (const BalanceGoal& g : v.goals) EXPECT_EQ(g.text.rfind("novice", 0), std::string::npos) << "none played";
  }
}

// Where each goal's levels begin and end, and its win counts at the edge, for the profile it is about.
TEST(BalanceGoals, TheProfilesGoalsHoldAtTheirEdges) {
  struct Case {
    const char* name;
    BotProfile profile;
    int mode, level, wins;
    float health;
    const char* goal;
    size_t misses;
  };
  using P = BotProfile;
  // Rows come in pairs around a limit: one value that holds and the next that misses, or the same
  // figures one level or mode outside the goal's reach. The novice's Hard 8-10 goal is an upper
  // limit, so nine wins meet it and ten miss it. The expert's Hard 6-10 goal likewise limits the
  // health left over: 6 meets it, 7 does not.
  const Case cases[] = {
      {"novice Easy 3 at 8 of 10", P::Novice, 0, 3, 8, 5, "novice: Easy 1-3", 0},
      {"novice Easy 3 at 7 of 10", P::Novice, 0, 3, 7, 5, "novice: Easy 1-3", 1},
      {"novice Easy 4 at 7 of 10 is no first level", P::Novice, 0, 4, 7, 5, "novice: Easy 1-3", 0},
      {"novice Easy 4 at 6 of 10", P::Novice, 0, 4, 6, 5, "novice: every Easy level", 0},
      {"novice Easy 9 at 5 of 10", P::Novice, 0, 9, 5, 5, "novice: every Easy level", 1},
      {"novice Hard 8 at 9 of 10", P::Novice, 2, 8, 9, 5, "novice: Hard 8-10", 0},
      {"novice Hard 8 at 10 of 10", P::Novice, 2, 8, 10, 5, "novice: Hard 8-10", 1},
      {"novice Hard 7 at 10 of 10 is no late level", P::Novice, 2, 7, 10, 5, "novice: Hard 8-10", 0},
      {"expert Hard 6 left with 6", P::Expert, 2, 6, 10, 6, "expert: on Hard 6-10", 0},
      {"expert Hard 6 left with 7", P::Expert, 2, 6, 10, 7, "expert: on Hard 6-10", 1},
      {"expert Hard 5 left with 9 is no late level", P::Expert, 2, 5, 10, 9, "expert: on Hard 6-10", 0},
      {"expert Normal 6 left with 9 is no Hard", P::Expert, 1, 6, 10, 9, "expert: on Hard 6-10", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const BalanceVerdict v = judge(summarise(layout(c.mode, c.level, c.wins, 0.5f, c.profile, c.health)));
    // Only the named goal is looked at, as a single made-up layout may well miss others.
    EXPECT_EQ(goal(v, c.goal).misses.size(), c.misses);
  }
}

TEST(BalanceGoals, WinsAreCountedAsASharePerTenSeeds) {
  // 32 of 40 is 8 of 10; 31 of 40 is less.
  for (int wins : {31, 32}) {
    // Comparing the bare count of wins with 8 would pass both cases; only the share tells 31 from
    // 32.
    const BalanceVerdict v = judge(summarise(layout(0, 1, wins, 0.5f, BotProfile::Novice, 5, 40)));
    EXPECT_EQ(goal(v, "novice: Easy 1-3").met(), wins == 32) << wins;
  }
}

TEST(BalanceGoals, EachProfileIsJudgedOnItsOwnRuns) {
  // The novice far slower than the expert, and losing: its misses are its own.
  std::vector<BotResult> results = layout(0, 1, 10, 0.4f);
  // With 3 wins at 0.9 and 7 losses counted as 1.0, the median share is 1.0, hence the 100%
  // expected below. If the two profiles were pooled, 13 wins of 20 would fall short of 8 in 10 and
  // the expert would miss its goal too.
  add(results, layout(0, 1, 3, 0.9f, BotProfile::Novice));
  const BalanceVerdict v = judge(summarise(results));
  EXPECT_TRUE(goal(v, "expert: every layout").met());
  EXPECT_TRUE(goal(v, "expert: median time").met());
  EXPECT_EQ(goal(v, "novice: Easy 1-3").misses, std::vector<std::string>{"Easy 1 (3/10)"});
  EXPECT_EQ(goal(v, "novice: median time").misses, std::vector<std::string>{"Easy 1 (100%)"});
  EXPECT_FALSE(v.met());
}

TEST(BalanceTable, OneRowPerLayoutAndTheVerdict) {
  std::vector<BotResult> results = layout(0, 1, 9, 0.42f);
  auto hard = layout(2, 1, 4, 0.6f);
  results.insert(results.end(), hard.begin(), hard.end());
  const auto layouts = summarise(results);
  const BalanceVerdict verdict = judge(layouts);
  const std::string md = balanceMarkdown(layouts, verdict, 10);
  // Nine shares of 0.42 and one of 1.0 have the median 42%, and nine healths of 5 with one 0 still
  // give 5.0.
  EXPECT_NE(md.find("| Easy | 1 | 9/10 | 42% | 42 s | 5.0 | 100 s |"), std::string::npos) << md;
  // Four wins leave six losses at 1.0, so both middle values are 1.0 and the 0.6 of the won runs
  // does not show.
  EXPECT_NE(md.find("| Hard | 1 | 4/10 | 100% |"), std::string::npos) << md;
  EXPECT_NE(md.find("- expert: every layout won in at least 8 of 10 seeds: missed by Hard 1 (4/10)"), std::string::npos)
      << md;
  EXPECT_EQ(md.find("## Novice"), std::string::npos) << "no novice runs, no novice table";
  EXPECT_NE(md.find("Some goals missed."), std::string::npos);
}

TEST(BalanceTable, ATableForEachProfileThenEveryGoalLine) {
  std::vector<BotResult> results = layout(0, 1, 10, 0.42f);
  add(results, layout(0, 1, 9, 0.6f, BotProfile::Novice));
  const auto layouts = summarise(results);
  const BalanceVerdict verdict = judge(layouts);
  const std::string md = balanceMarkdown(layouts, verdict, 10);
  const size_t expert = md.find("## Expert"), novice = md.find("## Novice"), goals = md.find("## Goals");
  ASSERT_NE(expert, std::string::npos) << md;
  ASSERT_NE(novice, std::string::npos) << md;
  EXPECT_LT(expert, novice);
  EXPECT_LT(novice, goals);
  // The search starts at the Novice heading, so a row in the expert's table cannot satisfy it.
  EXPECT_NE(md.find("| Easy | 1 | 9/10 | 60% |", novice), std::string::npos) << md;
  // No Hard layout was played, yet the goals about Hard levels must read as met too: a goal is
  // missed only by a layout that it covers.
  for (const BalanceGoal& g : verdict.goals) EXPECT_NE(md.find("- " + g.text + ": met"), std::string::npos) << md;
  EXPECT_EQ(verdict.goals.size(), 9u) << "four goals for the expert, five for the novice";
  EXPECT_NE(md.find("All goals met."), std::string::npos);
}

}  // namespace
