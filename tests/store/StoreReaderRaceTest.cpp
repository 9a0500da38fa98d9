// `settings list` may run at any moment, also while the game is starting: readers looping over
// the store while game after game opens it, writes and closes must cost no acknowledged write and
// never get a good store moved aside.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <sstream>

#include "engine/core/Debug.h"
#include "engine/store/DataDir.h"
#include "engine/store/SettingsCommand.h"
#include "engine/store/SqliteSettingsStore.h"
#include "tests/store/StoreTestSupport.h"
#include "tests/support/TestSupport.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

constexpr int kWritesPerGame = 25;
constexpr int kReaders = 3;

std::string keyFor(int round, int i) { return "r" + std::to_string(round) + "k" + std::to_string(i); }

[[noreturn]] void listForEver(const fs::path& dataDir) {
  for (;;) {
    std::ostringstream out, err;
    runSettingsCommand({"list"}, dataDir, out, err);
  }
}

// One launch of the game: opens the store, writes, reports each write that reached the file,
// and closes. Exit 0 when every write reached it.
[[noreturn]] void playOneGame(const fs::path& file, int round, int report) {
  LogCapture quiet;
  auto store = SqliteSettingsStore::open(file);
  bool all = store->isPersistent();
  for (int i = 0; i < kWritesPerGame; ++i) {
    if (!store->write(keyFor(round, i), i)) {
      all = false;
      continue;
    }
    if (write(report, &i, sizeof i) != static_cast<ssize_t>(sizeof i)) _exit(3);
  }
  store.reset();
  _exit(all ? 0 : 1);
}

std::vector<int> runGame(const fs::path& file, int round) {
  int fds[2];
  EXPECT_EQ(pipe(fds), 0);
  pid_t child = fork();
  if (child == 0) {
    close(fds[0]);
    playOneGame(file, round, fds[1]);
  }
  close(fds[1]);
  std::vector<int> acknowledged;
  int i;
  while (read(fds[0], &i, sizeof i) == static_cast<ssize_t>(sizeof i)) acknowledged.push_back(i);
  close(fds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status)) << "round " << round << ": the game died, status " << status;
  return acknowledged;
}

TEST(StoreReaderRace, ReadersLoopingWhileGamesStartLoseNothingAndMoveNothingAside) {
  int rounds = 60;
  if (const char* wanted = std::getenv("SC_STORE_RACE_ROUNDS")) rounds = std::atoi(wanted);
  testsupport::TempDir dir;
  fs::path dataDir = dir / "data";
  fs::create_directories(dataDir);
  fs::path file = settingsFilePath(dataDir);
  SqliteSettingsStore::open(file)->setInt("Score", 1234);

  std::vector<pid_t> readers;
  for (int n = 0; n < kReaders; ++n) {
    pid_t reader = fork();
    if (reader == 0) listForEver(dataDir);
    readers.push_back(reader);
  }
  std::vector<std::vector<int>> acknowledged;
  int lost = 0;
  long total = 0;
  for (int round = 0; round < rounds; ++round) {
    acknowledged.push_back(runGame(file, round));
    total += static_cast<long>(acknowledged.back().size());
  }
  for (pid_t reader : readers) {
    kill(reader, SIGKILL);
    waitpid(reader, nullptr, 0);
  }
  {
    LogCapture log;
    auto store = SqliteSettingsStore::open(file);
    ASSERT_TRUE(store->isPersistent());
    EXPECT_EQ(store->getInt("Score"), 1234);
    for (int round = 0; round < rounds; ++round)
      for (int i : acknowledged[round]) lost += store->getInt(keyFor(round, i), -1) != i;
  }
  auto aside = storetest::movedAside(file);
  std::cout << "[ race    ] " << rounds << " games, " << kReaders << " readers: " << total << " acknowledged writes, "
            << lost << " lost, " << aside.size() << " moved aside\n";
  EXPECT_EQ(total, static_cast<long>(rounds) * kWritesPerGame) << "every write reached the file";
  EXPECT_EQ(lost, 0);
  EXPECT_TRUE(aside.empty());
}

}  // namespace
}  // namespace engine
