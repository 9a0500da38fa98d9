// Faults around a good store (full disk, failing reads, permissions, a folder in its place) never
// cost the player a saved value and never move the store aside: the game runs on what it read,
// says so once, and saves what changed as soon as the file can be written again.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <limits>
#include <sstream>
#include <thread>

#include "engine/core/Debug.h"
#include "engine/store/SettingsCommand.h"
#include "engine/store/SqliteSettingsStore.h"
#include "tests/store/FaultVfs.h"
#include "tests/store/StoreTestSupport.h"
#include "tests/support/TestSupport.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using Entries = std::vector<std::pair<std::string, int>>;

// Adds each comparison as 0 or 1. Tests use the count to check that a lasting fault is reported
// once, not once per failed write.
int errorLines(const LogCapture& log) {
  int count = 0;
  for (auto& entry : log.entries()) count += entry.level == LogLevel::Error;
  return count;
}

class StoreFaultMatrix : public testing::Test {
 protected:
  // The store closes when this returns, so each test starts from a healthy file with Score 5000
  // and unlockNum 3 and no connection open.
  void SetUp() override {
    auto store = SqliteSettingsStore::open(file);
    ASSERT_TRUE(store->write("Score", 5000));
    ASSERT_TRUE(store->write("unlockNum", 3));
  }

  // What a later, healthy launch finds in the file.
  Entries reopened() {
    LogCapture quiet;
    // The store is a temporary that is closed again by the time the entries are handed back. Tests
    // reset their own store first, so that what is read is what closing left in the file.
    return SqliteSettingsStore::open(file)->all();
  }

  testsupport::TempDir dir;
  fs::path file = dir / "settings.db";
  // Already in place when SetUp runs, so it has to start with no fault switched on.
  storetest::FaultVfs vfs;
};

TEST_F(StoreFaultMatrix, DiskFullWhilePlayingKeepsChangesInMemoryAndSavesThemLater) {
  LogCapture log;
  auto store = SqliteSettingsStore::open(file);
  vfs.setDiskFull(true);
  // Unlike setInt, write tells whether the value reached the file; on false the value is still
  // held in memory, as the reads below show.
  EXPECT_FALSE(store->write("Score", 5100));
  for (int i = 0; i < 20; ++i) store->setInt("Coins", i);
  EXPECT_EQ(store->getInt("Score"), 5100);
  EXPECT_EQ(store->getInt("Coins"), 19);
  // Unsaved values are counted by key, not by write: twenty writes to Coins and one to Score make
  // 2.
  EXPECT_EQ(store->unsavedCount(), 2u);
  EXPECT_FALSE(store->retryNow());
  EXPECT_EQ(errorLines(log), 1) << "one line for the whole outage";
  EXPECT_TRUE(log.contains("could not save \"Score\" = 5100 to " + file.string()));

  vfs.setDiskFull(false);
  EXPECT_TRUE(store->retryNow());
  EXPECT_EQ(store->unsavedCount(), 0u);
  EXPECT_TRUE(log.contains("saving to " + file.string() + " again"));
  EXPECT_TRUE(store->write("Mode", 1));
  // Closed before the file is read again, so the check covers what a finished run leaves behind.
  store.reset();
  EXPECT_EQ(reopened(), (Entries{{"Coins", 19}, {"Mode", 1}, {"Score", 5100}, {"unlockNum", 3}}));
  EXPECT_TRUE(storetest::movedAside(file).empty());
}

TEST_F(StoreFaultMatrix, DiskFullAtLaunchReadsTheSavedProgressAndKeepsItWhenSpaceReturns) {
  vfs.setDiskFull(true);
  LogCapture log;
  auto store = SqliteSettingsStore::open(file);
  // Not persistent means that changes cannot be saved for now; reading the file still works.
  EXPECT_FALSE(store->isPersistent());
  EXPECT_EQ(store->getInt("Score"), 5000) << "the saved progress is read during the outage";
  EXPECT_EQ(store->getInt("unlockNum"), 3);
  EXPECT_TRUE(log.contains("the disk is full")) << (log.entries().empty() ? "" : log.entries()[0].text);
  // What another program sees meanwhile: the same saved values.
  std::ostringstream out, err;
  // The test's folder serves as the data folder, so the command reads the same settings.db the
  // open store is using.
  EXPECT_EQ(runSettingsCommand({"list"}, dir.path(), out, err), kSettingsOk) << err.str();
  EXPECT_EQ(out.str(), "Score=5000\nunlockNum=3\n");
  // The game goes on from what was saved, not from the defaults.
  store->setInt("Score", store->getInt("Score") + 20);
  EXPECT_FALSE(store->retryNow());

  vfs.setDiskFull(false);
  EXPECT_TRUE(store->retryNow());
  store->setInt("Mode", 2);
  store.reset();
  // 5020 is the 5000 read during the outage plus 20. Had the game started from the default 0, it
  // would have written 20 over the saved progress.
  EXPECT_EQ(reopened(), (Entries{{"Mode", 2}, {"Score", 5020}, {"unlockNum", 3}}));
  EXPECT_TRUE(storetest::movedAside(file).empty());
}

TEST_F(StoreFaultMatrix, AReadFailingPartWayThroughTheCheckIsNoDamage) {
  // The first page (the schema) reads; every later one fails, as on a device going bad.
  {
    auto store = SqliteSettingsStore::open(file);
    // Enough keys to push the table past the first page, so the check at open has later pages to
    // fail on.
    for (int i = 0; i < 300; ++i) store->setInt("k" + std::to_string(i), i);
  }
  vfs.setReadsFailFrom(4096);
  LogCapture log;
  auto store = SqliteSettingsStore::open(file);
  EXPECT_FALSE(store->isPersistent());
  // A failed read says nothing about the bytes in the file, so it must not be treated like damage,
  // which gets a store moved aside.
  EXPECT_FALSE(log.contains("moved")) << log.entries()[0].text;
  EXPECT_TRUE(storetest::movedAside(file).empty());
  store->setInt("Score", 6100);
  // An offset beyond the end of the file, which switches the fault off.
  vfs.setReadsFailFrom(std::numeric_limits<long long>::max());
  EXPECT_TRUE(store->retryNow());
  store.reset();
  auto back = SqliteSettingsStore::open(file);
  // The value set during the fault wins over the stored 5000, while k299 and unlockNum, which this
  // run never set, must come through untouched.
  EXPECT_EQ(back->getInt("Score"), 6100);
  EXPECT_EQ(back->getInt("k299"), 299);
  EXPECT_EQ(back->getInt("unlockNum"), 3);
}

// Another program holding the write lock as the game closes: freed a moment later, the values
// wait for it; held past the closing wait, the one error line says what was not saved.
TEST_F(StoreFaultMatrix, ValuesUnsavedAtExitAreSavedOnceTheLockIsFreeOrNamed) {
  struct Case {
    std::chrono::milliseconds held;
    bool saved;
  };
  for (Case c : {Case{std::chrono::milliseconds(300), true}, Case{std::chrono::milliseconds(2500), false}}) {
    SCOPED_TRACE("lock held " + std::to_string(c.held.count()) + " ms");
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
    // IMMEDIATE takes the write lock at once, without waiting for a first write; the store can
    // still be opened and read.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    std::atomic<bool> closing{false};
    // The hold time starts only when closing is set, so the time spent opening the store and
    // setting values does not use it up. The flag is atomic because two threads share it.
    std::thread holder([&] {
      while (!closing) std::this_thread::sleep_for(std::chrono::milliseconds(1));
      std::this_thread::sleep_for(c.held);
      sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    });
    LogCapture log;
    {
      auto store = SqliteSettingsStore::open(file);
      for (int i = 0; i < 10; ++i) store->setInt("v" + std::to_string(i), 100 + i);
      EXPECT_EQ(store->unsavedCount(), 10u);
      // Must stay the last statement of the block: the store is destroyed right after it, so the
      // hold and the closing wait begin together.
      closing = true;
    }
    // The thread still uses the other connection, so it has to finish before that is closed; its
    // COMMIT also frees the lock for the reads below.
    holder.join();
    sqlite3_close(other);
    auto back = reopened();
    int found = 0;
    // The digit in the key gives the expected value, v7 being 107; this works because the keys
    // stop at v9.
    for (auto& [key, value] : back) found += key.starts_with("v") && value == 100 + (key[1] - '0');
    EXPECT_EQ(found, c.saved ? 10 : 0);
    EXPECT_EQ(log.contains("could not save 10 changed values"), !c.saved);
    if (!c.saved) {
      EXPECT_TRUE(log.contains("\"v0\" = 100")) << "the line names what is lost";
    }
    // Overwrites 100 to 109 with 0, or the second case would find the first one's values and count
    // them as saved.
    for (int i = 0; i < 10; ++i) SqliteSettingsStore::open(file)->setInt("v" + std::to_string(i), 0);
  }
}

// A FIFO in place of the file would make any open wait for a writer for ever.
TEST_F(StoreFaultMatrix, AFifoInPlaceOfTheFileIsRefusedAtOnceAndLeftAlone) {
  fs::remove(file);
  ASSERT_EQ(mkfifo(file.c_str(), 0644), 0);
  // Plain values only: the struct is copied between processes as bytes, so a string or a store
  // could not be carried over.
  struct Outcome {
    bool persistent;
    bool namesFifo;
    int score;
    int listCode;
    int setCode;
  };
  // The work is done in a child process that is killed after 20 seconds. It only collects results,
  // and the expectations follow in the parent, where a failure is counted.
  auto outcome = storetest::runWithin(20, [&] {
    LogCapture log;
    auto store = SqliteSettingsStore::open(file);
    store->setInt("Score", 9);
    Outcome o{store->isPersistent(), log.contains("FIFO"), store->getInt("Score"), 0, 0};
    std::ostringstream out, err;
    o.listCode = runSettingsCommand({"list"}, dir.path(), out, err);
    o.setCode = runSettingsCommand({"set", "Score", "5"}, dir.path(), out, err);
    return o;
  });
  ASSERT_TRUE(outcome.has_value()) << "something waited on the FIFO";
  EXPECT_FALSE(outcome->persistent);
  EXPECT_TRUE(outcome->namesFifo);
  EXPECT_EQ(outcome->score, 9);
  EXPECT_EQ(outcome->listCode, kSettingsStoreFailed);
  EXPECT_EQ(outcome->setCode, kSettingsStoreFailed);
  // Looks at the entry without opening it, since opening a FIFO could block the test itself.
  struct stat info {};
  ASSERT_EQ(lstat(file.c_str(), &info), 0);
  EXPECT_TRUE(S_ISFIFO(info.st_mode));
  EXPECT_TRUE(storetest::movedAside(file).empty());
}

TEST_F(StoreFaultMatrix, FailingReadsAtLaunchLeaveTheFileAlone) {
  vfs.setReadsFail(true);
  LogCapture log;
  auto store = SqliteSettingsStore::open(file);
  EXPECT_FALSE(store->isPersistent());
  EXPECT_EQ(errorLines(log), 1);
  EXPECT_TRUE(log.contains("it is left as it is")) << log.entries()[0].text;
  EXPECT_FALSE(log.contains("moved"));
  store->setInt("Score", 6000);
  EXPECT_EQ(store->getInt("Score"), 6000);

  vfs.setReadsFail(false);
  EXPECT_TRUE(store->retryNow());
  EXPECT_TRUE(store->isPersistent());
  // The value this run set wins; the ones it could not read at launch are back.
  EXPECT_EQ(store->all(), (Entries{{"Score", 6000}, {"unlockNum", 3}}));
  store.reset();
  EXPECT_EQ(reopened(), (Entries{{"Score", 6000}, {"unlockNum", 3}}));
  EXPECT_TRUE(storetest::movedAside(file).empty());
}

TEST_F(StoreFaultMatrix, FolderInPlaceOfTheFileIsLeftAlone) {
  fs::remove(file);
  fs::create_directory(file);
  LogCapture log;
  auto store = SqliteSettingsStore::open(file);
  EXPECT_FALSE(store->isPersistent());
  EXPECT_EQ(errorLines(log), 1);
  EXPECT_TRUE(log.contains(file.string()));
  EXPECT_TRUE(fs::is_directory(file));
  EXPECT_TRUE(storetest::movedAside(file).empty());
  store->setInt("Score", 7);
  EXPECT_EQ(store->getInt("Score"), 7);

  // Removing a folder this way works only when it is empty, so this also shows that nothing was
  // put inside.
  fs::remove(file);
  EXPECT_TRUE(store->retryNow());
  store.reset();
  // The original file was deleted at the start, so the retry creates a new one holding only what
  // this run set.
  EXPECT_EQ(reopened(), (Entries{{"Score", 7}}));
}

// Filled in by the unprivileged run and possibly copied back from a child process as bytes, so its
// fields must stay trivially copyable.
struct ReadOnlyOutcome {
  bool persistent;
  int score;
  int errorLines;
  bool saysLeftAlone;
  bool savedWhileReadOnly;
  bool untouchedWhileReadOnly;
  bool savedOnceWritable;
};

TEST_F(StoreFaultMatrix, ReadOnlyFileIsReadLeftAsItIsAndWrittenOnceItCanBe) {
  // The folder is open to all, so only the file's own mode stands in the way of writing.
  chmod(dir.path().c_str(), 0777);
  chmod(file.c_str(), 0444);
  // As root, the run below switches to user 65534. That user must own the file, or its chmod back
  // to writable would fail.
  if (geteuid() == 0) {
    ASSERT_EQ(chown(file.c_str(), 65534, 65534), 0);
  }
  std::string before = testsupport::readFile(file);
  auto outcome = storetest::runUnprivileged([&] {
    LogCapture log;
    auto store = SqliteSettingsStore::open(file);
    store->setInt("Mode", 2);
    // Braced initialisers run from left to right, so the error count and the log text are taken
    // before retryNow makes its attempt. The last two fields are filled in afterwards.
    ReadOnlyOutcome result{store->isPersistent(),
                           store->getInt("Score"),
                           errorLines(log),
                           log.contains("left as it is"),
                           store->retryNow(),
                           false,
                           false};
    // Checked after the failed retry, so it covers both the open and the attempt to save.
    result.untouchedWhileReadOnly = testsupport::readFile(file) == before && !fs::exists(file.string() + "-wal") &&
                                    storetest::movedAside(file).empty();
    chmod(file.c_str(), 0644);
    result.savedOnceWritable = store->retryNow();
    return result;
  });
  ASSERT_TRUE(outcome.has_value());
  EXPECT_FALSE(outcome->persistent);
  EXPECT_EQ(outcome->score, 5000);
  EXPECT_EQ(outcome->errorLines, 1);
  EXPECT_TRUE(outcome->saysLeftAlone);
  EXPECT_FALSE(outcome->savedWhileReadOnly);
  EXPECT_TRUE(outcome->untouchedWhileReadOnly);
  EXPECT_TRUE(outcome->savedOnceWritable);
  EXPECT_EQ(reopened(), (Entries{{"Mode", 2}, {"Score", 5000}, {"unlockNum", 3}}));
}

TEST_F(StoreFaultMatrix, TheSameBadFileComingBackIsKeptOnce) {
  std::string bad = "not a database, the same bytes every launch";
  for (int launch = 0; launch < 3; ++launch) {
    // Puts the same bytes back over the working store the previous launch left, which was closed
    // at the end of its loop pass.
    testsupport::writeFile(file, bad);
    LogCapture log;
    auto store = SqliteSettingsStore::open(file);
    // The bad file is out of the way at once, so this launch can already save to a new store.
    EXPECT_TRUE(store->isPersistent());
    if (launch > 0) {
      EXPECT_TRUE(log.contains("an identical copy was already kept"));
    }
  }
  auto moved = storetest::movedAside(file);
  // Three launches met the bad file, but only the first added a copy.
  ASSERT_EQ(moved.size(), 1u);
  EXPECT_EQ(testsupport::readFile(moved[0]), bad);
}

}  // namespace
}  // namespace engine
