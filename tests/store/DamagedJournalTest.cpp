// A journal SQLite would read only in part is copied aside before the store opens, and the log
// says so; a journal that is merely cut short after its last commit is read as it is.
#include <gtest/gtest.h>

#include "engine/core/Debug.h"
#include "engine/store/SqliteSettingsStore.h"
#include "engine/store/WalInspector.h"
#include "tests/support/TestSupport.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using testsupport::readFile;
using testsupport::writeFile;

constexpr std::size_t kWalHeader = 32;

class DamagedJournalTest : public testing::Test {
 protected:
  // Ten committed rows that live only in the journal: the files are copied while the store that
  // wrote them is still open.
  void SetUp() override {
    fs::path source = dir / "source.db";
    auto store = SqliteSettingsStore::open(source);
    for (int i = 0; i < 10; ++i) ASSERT_TRUE(store->write("row" + std::to_string(i), i + 1));
    ASSERT_TRUE(store->checkpointIdle());
    fs::copy_file(source, file);
    fs::copy_file(source.string() + "-wal", wal);
    std::string bytes = readFile(wal);
    pageSize = (static_cast<unsigned char>(bytes[8]) << 24) | (static_cast<unsigned char>(bytes[9]) << 16) |
               (static_cast<unsigned char>(bytes[10]) << 8) | static_cast<unsigned char>(bytes[11]);
    frames = (bytes.size() - kWalHeader) / (24 + pageSize);
    ASSERT_GE(frames, 10u);
  }

  int rowsKept() {
    auto store = SqliteSettingsStore::open(file);
    return static_cast<int>(store->all().size());
  }

  std::vector<fs::path> copies() {
    std::vector<fs::path> found;
    for (auto& entry : fs::directory_iterator(dir.path()))
      if (entry.path().filename().string().starts_with("settings.db-wal.damaged-"))
        found.push_back(entry.path());
    return found;
  }

  testsupport::TempDir dir;
  fs::path file = dir / "settings.db";
  fs::path wal = dir / "settings.db-wal";
  std::size_t pageSize = 0;
  std::size_t frames = 0;
};

TEST_F(DamagedJournalTest, AnIntactJournalIsReadWholeAndNoCopyIsMade) {
  EXPECT_FALSE(inspectWal(wal).damaged);
  LogCapture log;
  EXPECT_EQ(rowsKept(), 10);
  EXPECT_TRUE(log.entries().empty());
  EXPECT_TRUE(copies().empty());
}

TEST_F(DamagedJournalTest, AGarbledFrameIsReportedAndTheJournalCopiedOnce) {
  std::string bytes = readFile(wal);
  std::size_t secondFramePage = kWalHeader + (24 + pageSize) + 24;
  for (std::size_t i = 0; i < 64; ++i) bytes[secondFramePage + 100 + i] ^= 0x5a;
  writeFile(wal, bytes);
  WalCheck check = inspectWal(wal);
  EXPECT_TRUE(check.damaged);
  EXPECT_EQ(check.reason, "frame 2 of " + std::to_string(frames) + " fails its checksum");

  for (int launch = 0; launch < 2; ++launch) {
    writeFile(wal, bytes);  // the same damaged journal found again on the next launch
    LogCapture log;
    int kept = rowsKept();
    EXPECT_LT(kept, 10) << "SQLite reads the journal only up to the bad frame";
    ASSERT_EQ(log.entries().size(), 1u);
    EXPECT_EQ(log.entries()[0].level, LogLevel::Error);
    EXPECT_TRUE(log.contains("the journal " + wal.string() + " is damaged (frame 2 of"));
    EXPECT_TRUE(log.contains("a copy is kept at " + (dir / "settings.db-wal.damaged-").string()));
  }
  auto kept = copies();
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(readFile(kept[0]), bytes);
}

TEST_F(DamagedJournalTest, AGarbledHeaderIsDamageToo) {
  std::string bytes = readFile(wal);
  bytes[17] ^= 0x01;  // a salt: the header checksum no longer matches
  writeFile(wal, bytes);
  EXPECT_EQ(inspectWal(wal).reason, "its header fails its checksum");
  LogCapture log;
  EXPECT_EQ(rowsKept(), 0);
  EXPECT_EQ(copies().size(), 1u);
}

TEST_F(DamagedJournalTest, AJournalCutShortInItsLastFrameIsNoDamage) {
  std::string bytes = readFile(wal);
  writeFile(wal, bytes.substr(0, bytes.size() - pageSize / 2));
  EXPECT_FALSE(inspectWal(wal).damaged);
  LogCapture log;
  EXPECT_GE(rowsKept(), 9);
  EXPECT_TRUE(copies().empty());
}

}  // namespace
}  // namespace engine
