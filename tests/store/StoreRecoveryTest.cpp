// A store file that cannot be used is moved aside byte for byte, never rewritten, and the game
// goes on with a fresh store (or a memory-only one when even that is impossible).
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>

#include "engine/core/Debug.h"
#include "engine/store/SqliteSettingsStore.h"
#include "tests/store/StoreTestSupport.h"
#include "tests/support/TestSupport.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using testsupport::readFile;
using testsupport::writeFile;

// Appends numbered phrases until the text holds at least `bytes` characters, so it can run past
// that by part of a phrase: it starts "not a database 0not a database 7919". The growing number
// keeps the text from repeating, and the same size gives the same text on each call. It lacks the
// header string a SQLite file begins with.
std::string garbage(size_t bytes) {
  std::string text;
  for (size_t i = 0; text.size() < bytes; ++i) text += "not a database " + std::to_string(i * 7919);
  return text;
}

// A real store with enough rows for several pages, then one b-tree page overwritten.
void makeDamagedStore(const fs::path& file) {
  {
    // The inner block destroys the store before the file is edited underneath it, so an open
    // connection can't write over the damage.
    auto store = SqliteSettingsStore::open(file);
    for (int i = 0; i < 2000; ++i) store->setInt("key" + std::to_string(i), i);
  }
  // Opening for both reading and writing keeps the existing contents; an output stream opened for
  // writing alone would empty the file. The overwrite covers bytes 8192 to 12287, the third page
  // when pages are 4096 bytes, and leaves the header at the start intact.
  std::fstream out(file, std::ios::in | std::ios::out | std::ios::binary);
  out.seekp(4096 * 2);
  out << std::string(4096, '\xA5');
}

void makeTruncatedStore(const fs::path& file) {
  {
    auto store = SqliteSettingsStore::open(file);
    store->setInt("Score", 10);
  }
  // Sixty bytes keep SQLite's leading header string but cut off the rest of its 100-byte header.
  std::string bytes = readFile(file);
  writeFile(file, bytes.substr(0, 60));
}

std::string lines(const LogCapture& log) {
  std::string text;
  for (auto& entry : log.entries()) text += entry.text + "\n";
  return text;
}

// One way to spoil a store file. The name becomes the last part of the test's name, so it must be
// unique within its list and made of letters, digits or underscores. A plain function pointer
// holds the maker, so a lambda given here can't capture anything.
struct Corruption {
  const char* name;
  void (*make)(const fs::path& file);
};

class CorruptStore : public testing::TestWithParam<Corruption> {
 protected:
  testsupport::TempDir dir;
  fs::path file = dir / "settings.db";
};

TEST_P(CorruptStore, IsMovedAsideWithItsBytesAndAFreshStoreStarts) {
  GetParam().make(file);
  // The bytes are read before opening, because open is what moves the file. The log capture starts
  // after the spoiling, so that its count of one covers the open alone.
  std::string original = readFile(file);
  LogCapture log;
  auto store = SqliteSettingsStore::open(file);

  auto moved = storetest::movedAside(file);
  ASSERT_EQ(moved.size(), 1u);
  EXPECT_EQ(readFile(moved[0]), original);
  ASSERT_EQ(log.entries().size(), 1u) << lines(log);
  const LogEntry& line = log.entries()[0];
  EXPECT_EQ(line.level, LogLevel::Error);
  EXPECT_NE(line.text.find("cannot use " + file.string() + " ("), std::string::npos) << line.text;
  EXPECT_NE(line.text.find("moved it to " + moved[0].string()), std::string::npos) << line.text;

  EXPECT_TRUE(store->isPersistent());
  EXPECT_TRUE(store->all().empty());
  EXPECT_TRUE(store->write("Score", 30));
  // Closing first makes the next open read the value from disk. The count of moved files staying
  // at one shows that the fresh store is itself accepted.
  store.reset();
  EXPECT_EQ(SqliteSettingsStore::open(file)->getInt("Score"), 30);
  EXPECT_EQ(storetest::movedAside(file).size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Files, CorruptStore,
    testing::Values(
        Corruption{"Garbage", [](const fs::path& f) { writeFile(f, garbage(5000)); }},
        Corruption{"OtherTable",
                   [](const fs::path& f) {
                     storetest::makeDatabase(f,
                                             "CREATE TABLE scores(name TEXT, points INTEGER);"
                                             "INSERT INTO scores VALUES('a', 1);");
                   }},
        Corruption{"SettingsWithOtherColumns",
                   [](const fs::path& f) {
                     storetest::makeDatabase(f,
                                             "CREATE TABLE settings(key TEXT, value TEXT, note);"
                                             "INSERT INTO settings VALUES('Score', '5', 'x');");
                   }},
        Corruption{"SettingsPlusAnotherTable",
                   [](const fs::path& f) {
                     // A settings table does not suffice when another table stands beside it.
                     storetest::makeDatabase(f,
                                             "CREATE TABLE settings(key TEXT PRIMARY KEY, value "
                                             "INTEGER); CREATE TABLE extra(x);");
                   }},
        Corruption{"DamagedPage", makeDamagedStore}, Corruption{"Truncated", makeTruncatedStore}),
    [](const testing::TestParamInfo<Corruption>& kind) { return std::string(kind.param.name); });

class StoreRecoveryTest : public testing::Test {
 protected:
  testsupport::TempDir dir;
  fs::path file = dir / "settings.db";
};

// The empty subclass gives this test its own list of two corruptions; on CorruptStore it would run
// for all six.
class JournalBesideCorruptStore : public CorruptStore {};

TEST_P(JournalBesideCorruptStore, MovesWithItsDatabase) {
  GetParam().make(file);
  std::string database = readFile(file);
  writeFile(file.string() + "-wal", "stale journal");
  writeFile(file.string() + "-shm", "stale index");
  LogCapture log;
  auto store = SqliteSettingsStore::open(file);
  auto moved = storetest::movedAside(file);
  ASSERT_EQ(moved.size(), 1u);
  EXPECT_EQ(readFile(moved[0]), database);
  EXPECT_EQ(readFile(moved[0].string() + "-wal"), "stale journal");
  // SQLite rebuilds the index of a journal it finds beside a real database; it holds no data.
  EXPECT_TRUE(fs::exists(moved[0].string() + "-shm"));
  EXPECT_TRUE(store->isPersistent());
  EXPECT_TRUE(store->write("Mode", 1));
}

INSTANTIATE_TEST_SUITE_P(
    Files, JournalBesideCorruptStore,
    testing::Values(Corruption{"Garbage", [](const fs::path& f) { writeFile(f, garbage(3000)); }},
                    Corruption{"DamagedPage", makeDamagedStore}),
    [](const testing::TestParamInfo<Corruption>& kind) { return std::string(kind.param.name); });

TEST_F(StoreRecoveryTest, FileThatIsNoDatabaseIsNotTouchedAtAll) {
  writeFile(file, garbage(3000));
  writeFile(file.string() + "-shm", "stale index");
  LogCapture log;
  auto store = SqliteSettingsStore::open(file);
  auto moved = storetest::movedAside(file);
  ASSERT_EQ(moved.size(), 1u);
  // The exact bytes are compared here, since this index lies beside a file that is no database and
  // so must not be rebuilt.
  EXPECT_EQ(readFile(moved[0].string() + "-shm"), "stale index");
  EXPECT_TRUE(log.contains("(not a SQLite database)"));
}

TEST_F(StoreRecoveryTest, ALaterCorruptionNeverReplacesAnEarlierMovedAsideFile) {
  // Both happen within the same second, so they would get the same name without a suffix.
  std::vector<std::string> written;
  // Each pass writes over the healthy store left by the pass before. The three words are in
  // alphabetical order, so `written` already matches the sorted contents; a folder listing has no
  // fixed order.
  for (const char* name : {"first", "second", "third"}) {
    written.push_back(std::string(name) + " broken file " + garbage(2000));
    writeFile(file, written.back());
    LogCapture log;
    auto store = SqliteSettingsStore::open(file);
    EXPECT_TRUE(store->isPersistent());
  }
  auto moved = storetest::movedAside(file);
  ASSERT_EQ(moved.size(), 3u);
  std::vector<std::string> contents;
  for (auto& path : moved) contents.push_back(readFile(path));
  std::sort(contents.begin(), contents.end());
  EXPECT_EQ(contents, written);
}

TEST_F(StoreRecoveryTest, FileInUseByAnotherConnectionIsLeftAlone) {
  { SqliteSettingsStore::open(file)->setInt("Score", 5); }
  sqlite3* other = nullptr;
  sqlite3_open(file.c_str(), &other);
  // Exclusive locking mode keeps even readers out and holds the lock past COMMIT, so closing this
  // connection is what frees the file for the last open.
  ASSERT_EQ(sqlite3_exec(other, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE", nullptr, nullptr,
                         nullptr),
            SQLITE_OK);
  LogCapture log;
  auto store = SqliteSettingsStore::open(file);
  EXPECT_FALSE(store->isPersistent());
  EXPECT_TRUE(log.contains("in use by another process"));
  EXPECT_TRUE(storetest::movedAside(file).empty());
  sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  store.reset();
  EXPECT_EQ(SqliteSettingsStore::open(file)->getInt("Score"), 5);
}

TEST_F(StoreRecoveryTest, FolderThatCannotBeCreatedFallsBackToMemory) {
  // A plain file in the folder's place makes creation fail for root too, whom permission bits
  // would not stop.
  writeFile(dir / "data", "a file where the data folder should be");
  fs::path blocked = dir / "data" / "settings.db";
  LogCapture log;
  auto store = SqliteSettingsStore::open(blocked);
  EXPECT_FALSE(store->isPersistent());
  ASSERT_EQ(log.entries().size(), 1u);
  EXPECT_EQ(log.entries()[0].level, LogLevel::Error);
  EXPECT_NE(log.entries()[0].text.find(blocked.string()), std::string::npos);
  EXPECT_NE(log.entries()[0].text.find("will not be saved"), std::string::npos);
  // The game goes on: values hold for the run.
  EXPECT_FALSE(store->write("Score", 20));
  EXPECT_EQ(store->getInt("Score"), 20);
}

}  // namespace
}  // namespace engine
