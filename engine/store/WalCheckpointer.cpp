#include "engine/store/WalCheckpointer.h"

#include <sqlite3.h>

#include <string>

#include "engine/core/Capabilities.h"
#include "engine/core/Debug.h"
#include "engine/store/SqliteConnection.h"

namespace engine {

WalCheckpointer::WalCheckpointer(std::filesystem::path file) : file_(std::move(file)) {
  if constexpr (kThreadsAvailable) thread_ = std::thread([this] { run(); });
}

WalCheckpointer::~WalCheckpointer() {
  if (!thread_.joinable()) return;
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_one();
  thread_.join();
}

void WalCheckpointer::request() {
  if constexpr (!kThreadsAvailable) {
    // Without threads the checkpoint runs here; writes that would sync go to memory there anyway.
    checkpointNow();
    return;
  }
  // No wake-up from here: a thread woken by the writer tends to be put on the writer's own
  // processor and take it over for milliseconds in the middle of the frame. The thread looks for
  // requests on its own every kPollInterval instead.
  pending_.store(true, std::memory_order_release);
}

void WalCheckpointer::run() {
  // Small, frequent checkpoints while the game writes keep each one's locks and syncs short; an
  // idle game's thread wakes rarely. A store just opened counts as busy: a launch writes most.
  auto lastRequest = std::chrono::steady_clock::now();
  for (;;) {
    bool busy = std::chrono::steady_clock::now() - lastRequest < kBusySpell;
    {
      std::unique_lock lock(mutex_);
      wake_.wait_for(lock, busy ? kPollInterval : kIdlePollInterval, [this] { return stopping_; });
      if (stopping_) return;
      if (!pending_.load(std::memory_order_acquire)) continue;
    }
    lastRequest = std::chrono::steady_clock::now();
    checkpointNow();
  }
}

void WalCheckpointer::checkpointNow() {
  // Running is raised before the request is taken, so idle() never sees a gap between them.
  running_.store(true, std::memory_order_release);
  pending_.store(false, std::memory_order_release);
  std::string error;
  bool done = checkpoint(connection_, error);
  if (done) completed_.fetch_add(1, std::memory_order_acq_rel);
  running_.store(false, std::memory_order_release);
  if (!done && !error.empty() && !reported_) {
    // Once is enough: the journal then only grows until the store is closed, which checkpoints
    // it.
    Debug::LogWarning("settings store: background checkpoint of " + file_.string() + " failed (" + error +
                      "); the journal grows until the store is closed");
    reported_ = true;
  }
}

bool WalCheckpointer::checkpoint(SqliteConnection& connection, std::string& error) {
  if (!connection) {
    connection = SqliteConnection::open(file_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, error);
    // A connection that has read nothing yet has not found the journal, and its checkpoint
    // would quietly do nothing.
    // Its syncs are the ones that make the writer's unsynced commits safe to copy (see the
    // store's prepareWrites), so they are asked for here rather than left to the build default.
    if (connection && !connection.exec("PRAGMA synchronous=NORMAL; PRAGMA schema_version", error)) connection.close();
    if (!connection) return false;
  }
  int logFrames = -1;
  int rc = sqlite3_wal_checkpoint_v2(connection.get(), "main", SQLITE_CHECKPOINT_PASSIVE, &logFrames, nullptr);
  if (rc == SQLITE_BUSY) return false;  // another checkpoint is running; the next request retries
  if (rc != SQLITE_OK)
    error = connection.errorMessage();
  else if (logFrames < 0)
    error = "the database is not in WAL mode";
  return error.empty();
}

}  // namespace engine
