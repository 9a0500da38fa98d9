// `stickcity bot` on the command line: one level's line, and bad options refused with a message.
#include <gtest/gtest.h>

#include <sstream>

#include "app/AppOptions.h"
#include "app/BotCommand.h"
#include "engine/scene/AssetsRoot.h"
#include "tests/support/ShippedLevels.h"
#include "tests/support/TestSupport.h"

namespace {

// Runs the bot command inside the test process and checks its exit code and its two text streams.
// Each test passes only the options to botWith, which parses them and plays the level only if
// parsing returned no exit code. Either way the outcome lands in one Ran, so a refusal by the
// parser and one by the command are checked alike.
struct Ran {
  int code = -1;
  std::string out, err;
};

Ran botWith(std::vector<const char*> args) {
  // argv[0] is the program name, so {"--level", "0"} becomes four arguments: stickcity bot --level
  // 0.
  args.insert(args.begin(), {"stickcity", "bot"});
  app::AppOptions options;
  std::ostringstream out, err;
  Ran r;
  // A returned code means parsing already settled the outcome, so the command must not run.
  if (auto code = app::parseOptions(static_cast<int>(args.size()), args.data(), options, out, err)) {
    r.code = *code;
  } else {
    EXPECT_EQ(options.command, app::AppOptions::Command::Bot);
    r.code = app::runBotCommand(options, out, err);
  }
  r.out = out.str();
  r.err = err.str();
  return r;
}

class BotCommandTest : public ::testing::Test {
 protected:
  BotCommandTest() { engine::setAssetsRoot(testsupport::sourceDir() / "assets"); }
};

TEST_F(BotCommandTest, PlaysOneLevelAndSaysHowItEnded) {
  const Ran r = botWith({"--mode", "easy", "--level", "1", "--seed", "2"});
  EXPECT_EQ(r.code, 0) << r.out << r.err;
  // Searching backwards from position 0 can match only at the start, so this is a prefix check.
  EXPECT_EQ(r.out.rfind("Easy level 1 seed 2: won in ", 0), 0u) << r.out;
  EXPECT_NE(r.out.find("health "), std::string::npos);
  EXPECT_NE(r.out.find(" coins"), std::string::npos);
}

TEST_F(BotCommandTest, TheProfileOptionPlaysTheNovice) {
  const Ran novice = botWith({"--mode", "easy", "--level", "1", "--seed", "2", "--profile", "novice"});
  EXPECT_EQ(novice.out.rfind("Easy level 1 seed 2 (novice): ", 0), 0u) << novice.out << novice.err;
  const Ran expert = botWith({"--mode", "easy", "--level", "1", "--seed", "2", "--profile", "expert"});
  EXPECT_EQ(expert.out, botWith({"--mode", "easy", "--level", "1", "--seed", "2"}).out) << "the expert is the default";
}

TEST_F(BotCommandTest, BadOptionsAreRefusedWithAMessage) {
  struct Case {
    std::vector<const char*> args;
    std::string message;
  };
  // Named rather than temporary because the cases keep its c_str() pointer, which must stay valid
  // through the loop.
  const std::string past = std::to_string(shipped::kLevelCount + 1);
  const Case cases[] = {
      {{"--mode", "Insane"}, "--mode expects Easy, Normal or Hard, got 'Insane'"},
      {{"--level", past.c_str()},
       "--level " + past + " is beyond the " + std::to_string(shipped::kLevelCount) + " levels of the level scene"},
      {{"--level", "0"}, "--level"},
      {{"--seeds", "-3", "--all"}, "--seeds"},
      {{"--profile", "pro"}, "--profile expects expert or novice, got 'pro'"},
      {{"--profile", "pro", "--all"}, "--profile expects expert or novice, got 'pro'"},
  };
  for (const Case& c : cases) {
    const Ran r = botWith(c.args);
    EXPECT_EQ(r.code, 2) << c.message;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    EXPECT_TRUE(r.out.empty() || r.out.find("won") == std::string::npos) << "nothing was played";
  }
}

}  // namespace
