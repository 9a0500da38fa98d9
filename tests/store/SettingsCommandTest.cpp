/*
 * Runs the settings command in-process against a temporary data folder and compares its exit code,
 * output and error text with what is on disk. Nothing is kept between two calls of run() except
 * the files in that folder, so a get after a set proves the value was stored. Exit code 0 means
 * done, 1 that the store could not be used and 2 that the arguments were refused. Some tests also
 * open the store directly, as a game would, to check that reading changes nothing around it.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <set>
#include <sstream>

#include "engine/core/Debug.h"
#include "engine/store/DataDir.h"
#include "engine/store/SettingsCommand.h"
#include "engine/store/SqliteSettingsStore.h"
#include "tests/support/TestSupport.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

struct CommandResult {
  int code;
  std::string out;
  std::string err;
};

class SettingsCommandTest : public testing::Test {
 protected:
  CommandResult run(std::vector<std::string> args) {
    std::ostringstream out, err;
    int code = runSettingsCommand(args, dataDir, out, err);
    return {code, out.str(), err.str()};
  }

  testsupport::TempDir dir;
  // Initialised from dir, so it must stay declared after it. The folder is only named here, not
  // created: tests rely on that to put a file in its place or to see that reading does not make
  // it.
  fs::path dataDir = dir / "data";
};

TEST_F(SettingsCommandTest, SetThenGetAndListShowWhatTheGameReads) {
  EXPECT_EQ(run({"set", "Score", "1500"}).code, 0);
  // The two ends of the 32-bit int range must be accepted; one step past either end is among the
  // refused values further down.
  EXPECT_EQ(run({"set", "Mode", "-2147483648"}).code, 0);
  EXPECT_EQ(run({"set", "unlockNum", "2147483647"}).code, 0);
  EXPECT_EQ(run({"set", "Score", "1600"}).code, 0);

  CommandResult got = run({"get", "Score"});
  EXPECT_EQ(got.code, 0);
  EXPECT_EQ(got.out, "1600\n");
  CommandResult listed = run({"list"});
  EXPECT_EQ(listed.code, 0);
  // Sorted by key, not by order of setting: uppercase M and S come before lowercase u. The second
  // set of Score replaced the first, so it has one line.
  EXPECT_EQ(listed.out, "Mode=-2147483648\nScore=1600\nunlockNum=2147483647\n");
  EXPECT_EQ(listed.err, "");

  auto store = SqliteSettingsStore::open(settingsFilePath(dataDir));
  EXPECT_EQ(store->getInt("Score"), 1600);
  EXPECT_EQ(store->getInt("Mode"), -2147483648);
}

TEST_F(SettingsCommandTest, AbsentKeyPrintsZeroAndEmptyStoreListsNothing) {
  CommandResult got = run({"get", "PTC"});
  EXPECT_EQ(got.code, 0);
  EXPECT_EQ(got.out, "0\n");
  CommandResult listed = run({"list"});
  EXPECT_EQ(listed.code, 0);
  EXPECT_EQ(listed.out, "");
}

TEST_F(SettingsCommandTest, ValueThatIsNotAWholeNumberIsRefused) {
  ASSERT_EQ(run({"set", "Score", "10"}).code, 0);
  // "1.5" and "12abc" begin with valid digits, so a parser that stops at the first bad character
  // would let them through. The last two are one past the int limits.
  for (const char* bad :
       {"abc", "1.5", "", "12abc", " 5", "+5", "0x10", "2147483648", "-2147483649"}) {
    CommandResult result = run({"set", "Score", bad});
    EXPECT_EQ(result.code, 2) << bad;
    EXPECT_NE(result.err.find(std::string("\"") + bad + "\" is not a whole number"),
              std::string::npos)
        << result.err;
    EXPECT_EQ(result.out, "");
  }
  // None of the nine refused values may have replaced the 10 stored first.
  EXPECT_EQ(run({"get", "Score"}).out, "10\n");
}

TEST_F(SettingsCommandTest, WrongCommandShowsUsage) {
  using Args = std::vector<std::string>;
  for (const Args& args : {Args{}, Args{"get"}, Args{"set", "Score"}, Args{"list", "x"},
                           Args{"delete", "Score"}, Args{"set", "a", "1", "2"}}) {
    CommandResult result = run(args);
    EXPECT_EQ(result.code, 2);
    EXPECT_NE(result.err.find("usage: settings"), std::string::npos);
  }
}

TEST_F(SettingsCommandTest, StoreThatCannotBeUsedIsReportedAsAFailure) {
  // With a plain file at the folder's path, no database can be opened or created inside it.
  testsupport::writeFile(dataDir, "a file where the data folder should be");
  LogCapture log;
  using Args = std::vector<std::string>;
  for (const Args& args : {Args{"list"}, Args{"get", "Score"}, Args{"set", "Score", "5"}}) {
    CommandResult result = run(args);
    EXPECT_EQ(result.code, 1) << args[0];
    EXPECT_EQ(result.out, "") << args[0];
    EXPECT_NE(result.err.find(settingsFilePath(dataDir).string()), std::string::npos) << result.err;
  }
  EXPECT_TRUE(log.contains("will not be saved"));
}

TEST_F(SettingsCommandTest, KeysThatWouldMakeListAmbiguousAreRefused) {
  struct Case {
    std::string key;
    const char* says;
  };
  // The list prints key=value, one per line, so a key holding '=' or a line break could not be
  // split back. The NUL case passes its length, 6, because the literal would otherwise end at
  // "nul".
  for (const Case& bad : {Case{"", "cannot be empty"}, Case{"a=b", "cannot hold '='"},
                          Case{"line\nbreak", "line breaks"}, Case{"tab\there", "control"},
                          Case{std::string("nul\0in", 6), "control"},
                          Case{std::string(kMaxSettingsKeyBytes + 1, 'k'), "at most"}}) {
    CommandResult set = run({"set", bad.key, "5"});
    EXPECT_EQ(set.code, 2) << bad.says;
    EXPECT_NE(set.err.find(bad.says), std::string::npos) << set.err;
    EXPECT_EQ(run({"get", bad.key}).code, 2) << bad.says;
  }
  // The limit is inclusive and counts bytes: exactly kMaxSettingsKeyBytes passes, one more was
  // refused above.
  EXPECT_EQ(run({"set", std::string(kMaxSettingsKeyBytes, 'k'), "5"}).code, 0);
  EXPECT_EQ(run({"set", "ключ Rotate", "6"}).code, 0);
  EXPECT_EQ(run({"list"}).out, std::string(kMaxSettingsKeyBytes, 'k') + "=5\nключ Rotate=6\n");
}

TEST_F(SettingsCommandTest, ReadingCreatesNothing) {
  EXPECT_EQ(run({"list"}).out, "");
  EXPECT_EQ(run({"get", "Score"}).out, "0\n");
  EXPECT_FALSE(fs::exists(dataDir));
}

TEST_F(SettingsCommandTest, ReadingAStoreTheGameHasOpenLeavesNoFileBehind) {
  ASSERT_EQ(run({"set", "Score", "5000"}).code, 0);
  auto game = SqliteSettingsStore::open(settingsFilePath(dataDir));
  game->setInt("Score", 5100);  // still only in the journal
  // Taken while the game holds the store open, so SQLite's companion files are part of the
  // expected set.
  std::set<fs::path> before{fs::directory_iterator(dataDir), {}};
  EXPECT_EQ(run({"get", "Score"}).out, "5100\n");
  EXPECT_EQ((std::set<fs::path>{fs::directory_iterator(dataDir), {}}), before);
  game.reset();
  // Closing the last connection lets SQLite fold the journal into the main file and remove its
  // companions, so the second read needs its own snapshot.
  std::set<fs::path> closed{fs::directory_iterator(dataDir), {}};
  EXPECT_EQ(run({"list"}).out, "Score=5100\n");
  EXPECT_EQ((std::set<fs::path>{fs::directory_iterator(dataDir), {}}), closed);
}

// A game killed mid-run leaves its journal; with the journal's index gone too, the reader reads
// both into memory rather than make an index beside a file a game may be about to open.
TEST_F(SettingsCommandTest, AKilledGamesJournalIsReadWithoutMakingOrRemovingAnything) {
  ASSERT_EQ(run({"set", "Score", "5000"}).code, 0);
  fs::path file = settingsFilePath(dataDir);
  pid_t game = fork();
  if (game == 0) {
    auto store = SqliteSettingsStore::open(file);
    store->setInt("Score", 5100);
    store->setInt("RopeCount", 10);
    _exit(0);  // no close: the journal stays, uncheckpointed
  }
  int status = 0;
  waitpid(game, &status, 0);
  ASSERT_TRUE(fs::exists(file.string() + "-wal"));
  fs::remove(file.string() + "-shm");
  // Taken after the index is removed, so a reader that made it again would show up as an extra
  // entry.
  std::set<fs::path> before{fs::directory_iterator(dataDir), {}};
  std::string wal = testsupport::readFile(file.string() + "-wal");
  EXPECT_EQ(run({"list"}).out, "RopeCount=10\nScore=5100\n");
  EXPECT_EQ((std::set<fs::path>{fs::directory_iterator(dataDir), {}}), before);
  // Names alone would miss a journal rewritten in place, so its bytes are compared too.
  EXPECT_EQ(testsupport::readFile(file.string() + "-wal"), wal);
}

TEST_F(SettingsCommandTest, ReadingADamagedStoreReportsItAndMovesNothing) {
  fs::create_directories(dataDir);
  fs::path file = settingsFilePath(dataDir);
  // SQLite's 16-byte header string, 15 characters and a NUL, followed by garbage: the first bytes
  // pass for a database but the rest cannot be read.
  testsupport::writeFile(file, "SQLite format 3" + std::string(1, '\0') + std::string(200, 'x'));
  std::string bytes = testsupport::readFile(file);
  for (const char* command : {"list", "get"}) {
    std::vector<std::string> args{command};
    // Without a key, get would stop at the usage error with code 2 and never reach the store.
    if (args[0] == "get") args.push_back("Score");
    CommandResult result = run(args);
    EXPECT_EQ(result.code, 1) << command;
    EXPECT_NE(result.err.find("cannot read the store at " + file.string()), std::string::npos)
        << result.err;
    EXPECT_NE(result.err.find("left as it is"), std::string::npos) << result.err;
  }
  EXPECT_EQ(testsupport::readFile(file), bytes);
  // One entry means no companion file and no copy was made beside the damaged store.
  EXPECT_EQ(std::distance(fs::directory_iterator(dataDir), {}), 1);
}

}  // namespace
}  // namespace engine
