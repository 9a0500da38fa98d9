// A write that has returned must survive the process being killed at any moment after it.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <random>

#include "engine/store/SqliteSettingsStore.h"
#include "tests/support/TestSupport.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

std::string keyFor(int round, int i) {
  return "r" + std::to_string(round) + "k" + std::to_string(i);
}

// The child: writes until killed and reports every write once setInt has returned.
[[noreturn]] void writeUntilKilled(const fs::path& file, int round, int report) {
  auto store = SqliteSettingsStore::open(file);
  if (!store->isPersistent()) _exit(2);
  for (int i = 0;; ++i) {
    store->setInt(keyFor(round, i), i);
    store->setInt("last", i);
    if (write(report, &i, sizeof i) != static_cast<ssize_t>(sizeof i)) _exit(3);
  }
}

// Reads reports until `count` have arrived (or the pipe closes); -1 reads to the end.
void readReports(int fd, std::vector<int>& reports, std::string& pending, long count) {
  char buffer[4096];
  while (count < 0 || static_cast<long>(reports.size()) < count) {
    ssize_t got = read(fd, buffer, sizeof buffer);
    if (got <= 0) return;
    pending.append(buffer, static_cast<size_t>(got));
    size_t whole = pending.size() / sizeof(int);
    for (size_t n = 0; n < whole; ++n) {
      int value;
      std::memcpy(&value, pending.data() + n * sizeof(int), sizeof(int));
      reports.push_back(value);
    }
    pending.erase(0, whole * sizeof(int));
  }
}

// Starts a writer, kills it after killAfter reports, and returns every report it made.
std::vector<int> killWriter(const fs::path& file, int round, long killAfter) {
  int fds[2];
  EXPECT_EQ(pipe(fds), 0);
  pid_t child = fork();
  if (child == 0) {
    close(fds[0]);
    writeUntilKilled(file, round, fds[1]);
  }
  close(fds[1]);
  std::vector<int> reports;
  std::string pending;
  readReports(fds[0], reports, pending, killAfter);
  kill(child, SIGKILL);
  int status = 0;
  waitpid(child, &status, 0);
  readReports(fds[0], reports, pending, -1);
  close(fds[0]);
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
      << "the writer stopped by itself, status " << status;
  return reports;
}

TEST(StoreKillTest, KilledWriterLosesNoWriteThatHadReturned) {
  testsupport::TempDir dir;
  fs::path file = dir / "settings.db";
  unsigned seed = std::random_device{}();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 random(seed);
  std::uniform_int_distribution<long> moment(0, 3000);
  std::vector<std::vector<int>> rounds;

  for (int round = 0; round < 8; ++round) {
    long killAfter = round == 0 ? 0 : moment(random);
    rounds.push_back(killWriter(file, round, killAfter));
    ASSERT_GE(static_cast<long>(rounds.back().size()), killAfter);

    auto store = SqliteSettingsStore::open(file);
    ASSERT_TRUE(store->isPersistent());
    // Every earlier round too: recovering after one kill must not lose another round's writes.
    for (int r = 0; r <= round; ++r)
      for (int i : rounds[r]) ASSERT_EQ(store->getInt(keyFor(r, i), -1), i) << keyFor(r, i);
    if (!rounds.back().empty()) {
      int last = store->getInt("last", -1);
      EXPECT_GE(last, rounds.back().back());
      EXPECT_LE(last, rounds.back().back() + 1);
    }
  }
}

}  // namespace
}  // namespace engine
