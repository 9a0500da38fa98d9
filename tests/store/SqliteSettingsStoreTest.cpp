/*
 * Runs the SQLite store on real files in temporary folders and checks what reaches the disk, not
 * just what the store answers. Tests that look at a reopened store close the first one before, by
 * ending its scope or resetting its pointer. Others use plain SQLite connections, either to hold a
 * lock against the store or to read rows without going through it.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <climits>
#include <thread>

#include "engine/core/Debug.h"
#include "engine/store/SqliteSettingsStore.h"
#include "tests/store/StoreTestSupport.h"
#include "tests/support/TestSupport.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using Entries = std::vector<std::pair<std::string, int>>;

class SqliteSettingsStoreTest : public testing::Test {
 protected:
  testsupport::TempDir dir;
  fs::path file = dir / "settings.db";
};

TEST_F(SqliteSettingsStoreTest, ValuesSurviveCloseAndReopen) {
  // Keys the game uses, both extremes, and keys that would break naive SQL or lookups.
  Entries written{{"Score", 2150},  {"unlockNum", 3},  {"Player2", 1},
                  {"low", INT_MIN}, {"high", INT_MAX}, {"", 4},
                  {"Rotate ", 5},   {"it's", 6},       {"x'); DROP TABLE settings;--", 7},
                  {"ключ", 8}};
  {
    auto store = SqliteSettingsStore::open(file);
    ASSERT_TRUE(store->isPersistent());
    for (auto& [key, value] : written) store->setInt(key, value);
    // Overwrites one key before the close, so the expected 2150 becomes 2160 below and the key
    // must still be listed once.
    store->setInt("Score", 2160);
  }
  written[0].second = 2160;
  // Sorted because all() returns its entries in key order.
  std::sort(written.begin(), written.end());
  auto reopened = SqliteSettingsStore::open(file);
  EXPECT_EQ(reopened->all(), written);
  EXPECT_EQ(reopened->getInt("low"), INT_MIN);
  EXPECT_EQ(reopened->getInt("score"), 0);
}

TEST_F(SqliteSettingsStoreTest, OpenCreatesMissingFolders) {
  fs::path nested = dir / "a" / "b" / "settings.db";
  LogCapture log;
  {
    auto store = SqliteSettingsStore::open(nested);
    EXPECT_TRUE(store->isPersistent());
    EXPECT_TRUE(store->write("Mode", 1));
  }
  EXPECT_TRUE(fs::is_regular_file(nested));
  EXPECT_EQ(SqliteSettingsStore::open(nested)->getInt("Mode"), 1);
  // Creating the missing folders is normal work on a first launch and must not be logged.
  EXPECT_TRUE(log.entries().empty());
}

TEST_F(SqliteSettingsStoreTest, FailedWriteLogsTheKeyAndSavesTheValueOnceTheFileIsFree) {
  auto store = SqliteSettingsStore::open(file);
  store->setInt("Score", 100);
  // Another connection holding the write lock past the busy timeout makes the write fail.
  sqlite3* other = nullptr;
  sqlite3_open(file.c_str(), &other);
  // BEGIN IMMEDIATE takes the write lock straight away, without having to change a row first.
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  LogCapture log;
  EXPECT_FALSE(store->write("Score", 250));
  // Memory takes the new value even though the file refused it, so the game reads 250 and not the
  // saved 100.
  EXPECT_EQ(store->getInt("Score"), 250);
  ASSERT_EQ(log.entries().size(), 1u);
  EXPECT_EQ(log.entries()[0].level, LogLevel::Error);
  EXPECT_NE(log.entries()[0].text.find("\"Score\""), std::string::npos);
  EXPECT_NE(log.entries()[0].text.find(file.string()), std::string::npos);
  // Until the next try the file is left alone; the value holds in memory.
  EXPECT_FALSE(store->write("Mode", 2));
  // Score failed and Mode was held back without a try, which makes two unsaved keys but still one
  // log line.
  EXPECT_EQ(store->unsavedCount(), 2u);
  EXPECT_EQ(log.entries().size(), 1u);
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);

  // The lock is gone, so this saves both waiting values at once instead of leaving them to a later
  // try.
  EXPECT_TRUE(store->retryNow());
  store.reset();
  auto reopened = SqliteSettingsStore::open(file);
  EXPECT_EQ(reopened->getInt("Score"), 250);
  EXPECT_EQ(reopened->getInt("Mode"), 2);
}

TEST_F(SqliteSettingsStoreTest, BackgroundCheckpointCopiesTheJournalIntoTheDatabase) {
  auto store = SqliteSettingsStore::open(file);
  // Twice kCheckpointPages separate writes are meant to grow the journal far enough for at least
  // one checkpoint, which the assertion after the wait demands.
  for (int i = 0; i < SqliteSettingsStore::kCheckpointPages * 2; ++i)
    store->setInt("key" + std::to_string(i), i);
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  // Waits for the checkpoints the writes asked for to finish: copying the file while a later
  // one is still writing it would give a torn copy.
  while ((store->checkpointCount() == 0 || !store->checkpointIdle()) &&
         std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  // The wait may also end by running out of its 20 seconds; these two checks then stop the test
  // before it copies a file still being written.
  ASSERT_GE(store->checkpointCount(), 1);
  ASSERT_TRUE(store->checkpointIdle());

  // The database file alone, without its journal, now holds the early writes.
  testsupport::TempDir copyDir;
  fs::copy_file(file, copyDir / "settings.db");
  sqlite3* copy = nullptr;
  sqlite3_open((copyDir / "settings.db").c_str(), &copy);
  sqlite3_stmt* stmt = nullptr;
  sqlite3_prepare_v2(copy, "SELECT value FROM settings WHERE key = 'key0'", -1, &stmt, nullptr);
  EXPECT_EQ(sqlite3_step(stmt), SQLITE_ROW);
  // The value of key0 is 0, which SQLite would also return without a row, so it is the SQLITE_ROW
  // check above that proves the row is there.
  EXPECT_EQ(sqlite3_column_int(stmt, 0), 0);
  sqlite3_finalize(stmt);
  sqlite3_close(copy);
}

TEST_F(SqliteSettingsStoreTest, RowsThatAreNotWholeNumbersAreSkippedAndLeftInTheFile) {
  // SQLite keeps what an INTEGER column cannot convert: 'lots' stays text and 1.5 stays a real.
  // 9000000000 is stored as an integer but does not fit an int, whose largest value is 2147483647.
  // That leaves Mode as the one usable row.
  storetest::makeDatabase(file,
                          "CREATE TABLE settings(key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT "
                          "NULL) WITHOUT ROWID;"
                          "INSERT INTO settings VALUES('Mode', 2), ('Score', 'lots'),"
                          "('Big', 9000000000), ('Half', 1.5);");
  LogCapture log;
  {
    auto store = SqliteSettingsStore::open(file);
    EXPECT_TRUE(store->isPersistent());
    EXPECT_EQ(store->all(), (Entries{{"Mode", 2}}));
    for (const char* key : {"\"Score\"", "\"Big\"", "\"Half\""})
      EXPECT_TRUE(log.contains(key)) << key;
    // One line for each of the three skipped rows, and none for Mode.
    EXPECT_EQ(log.entries().size(), 3u);
  }
  EXPECT_TRUE(storetest::movedAside(file).empty());
  // A plain connection counts the rows, since the store would show just the one it accepts.
  sqlite3* db = nullptr;
  sqlite3_open(file.c_str(), &db);
  sqlite3_stmt* stmt = nullptr;
  sqlite3_prepare_v2(db, "SELECT count(*) FROM settings", -1, &stmt, nullptr);
  sqlite3_step(stmt);
  EXPECT_EQ(sqlite3_column_int(stmt, 0), 4);
  sqlite3_finalize(stmt);
  sqlite3_close(db);
}

}  // namespace
}  // namespace engine
