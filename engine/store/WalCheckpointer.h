#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>

#include "engine/store/SqliteConnection.h"

namespace engine {

/// Copies a WAL database's journal back into the database on a thread of its own (inline where the
/// build has none), with its own connection, so that a checkpoint's fsyncs never land in the
/// caller's frame. Checkpoints are PASSIVE: they never wait for or block the writer.
class WalCheckpointer {
 public:
  /// Starts the thread; the connection is opened on the first request.
  explicit WalCheckpointer(std::filesystem::path file);
  /// Finishes a checkpoint in progress, then stops the thread.
  ~WalCheckpointer();
  WalCheckpointer(const WalCheckpointer&) = delete;
  WalCheckpointer& operator=(const WalCheckpointer&) = delete;

  /// How often the thread looks for a request within kBusySpell of the last one, and otherwise.
  static constexpr std::chrono::milliseconds kPollInterval{5};
  static constexpr std::chrono::milliseconds kIdlePollInterval{250};
  static constexpr std::chrono::seconds kBusySpell{1};

  /// Asks for a checkpoint within kIdlePollInterval (kPollInterval while requests keep coming);
  /// cheap and safe to call after every commit (it wakes nothing).
  void request();
  /// How many checkpoints have completed without error.
  int completed() const { return completed_.load(std::memory_order_acquire); }
  /// True when no checkpoint is asked for or running (the database file is not being written).
  bool idle() const { return !running_.load(std::memory_order_acquire) && !pending_.load(std::memory_order_acquire); }

 private:
  void run();
  /// Takes the request and checkpoints on the calling thread (the worker's, or the caller's in a
  /// build without threads).
  void checkpointNow();
  /// One PASSIVE checkpoint, opening the connection first if needed; false with the reason in
  /// error on failure (error stays empty when the checkpoint was only busy).
  bool checkpoint(SqliteConnection& connection, std::string& error);

  std::filesystem::path file_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::atomic<bool> pending_{false};
  std::atomic<bool> running_{false};
  bool stopping_ = false;
  std::atomic<int> completed_{0};
  // Used by one thread only: the worker, or the caller where there is none.
  SqliteConnection connection_;
  bool reported_ = false;
  std::thread thread_;
};

}  // namespace engine
