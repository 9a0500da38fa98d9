#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "engine/store/MemorySettingsStore.h"
#include "engine/store/SettingsStore.h"
#include "engine/store/SqliteConnection.h"
#include "engine/store/SqliteStatement.h"
#include "engine/store/WalCheckpointer.h"

struct sqlite3;

namespace engine {

/// The settings store kept in a SQLite file: one table of (key, value), WAL journal, one
/// transaction per write. Reads come from an in-memory mirror loaded at open, which is exact
/// because this process is the file's only writer. Main thread only.
class SqliteSettingsStore final : public SettingsStore {
 public:
  /// WAL size, in pages, past which the background thread is asked for a checkpoint.
  static constexpr int kCheckpointPages = 128;
  /// How long a write waits for another process holding the file's write lock.
  static constexpr int kBusyTimeoutMs = 100;

  /// Opens or creates the store at file, creating its folder. Never null. A file that cannot be
  /// opened, is not a database, fails its check or has another schema is moved aside (never
  /// written) and a fresh store started in its place; when no file can be used the store keeps
  /// values in memory only. Each of those cases writes an error line naming the files.
  static std::unique_ptr<SqliteSettingsStore> open(const std::filesystem::path& file);
  /// Stops the checkpoint thread, then closes the file (which checkpoints what is left).
  ~SqliteSettingsStore() override;
  SqliteSettingsStore(const SqliteSettingsStore&) = delete;
  SqliteSettingsStore& operator=(const SqliteSettingsStore&) = delete;

  int getInt(std::string_view key, int fallback = 0) const override;
  void setInt(std::string_view key, int value) override;
  bool hasKey(std::string_view key) const override;
  std::vector<std::pair<std::string, int>> all() const override;

  /// setInt that says whether the value reached the file (false in a memory-only store).
  bool write(std::string_view key, int value);
  /// False when the store fell back to memory only.
  bool isPersistent() const { return static_cast<bool>(db_); }
  /// The file this store was opened for (used or not).
  const std::filesystem::path& file() const { return file_; }
  /// Background checkpoints completed so far.
  int checkpointCount() const { return checkpointer_ ? checkpointer_->completed() : 0; }
  /// True when no background checkpoint is asked for or running.
  bool checkpointIdle() const { return !checkpointer_ || checkpointer_->idle(); }

 private:
  struct Failure {
    std::string reason;
    bool busy = false;  // in use by another process: left alone, not moved aside
  };

  explicit SqliteSettingsStore(std::filesystem::path file) : file_(std::move(file)) {}
  void openOrRecover();
  bool attach(Failure& failure);
  bool check(Failure& failure);
  bool prepareWrites(Failure& failure);
  bool loadMirror(Failure& failure);
  void detach();
  bool persist(std::string_view key, int value);
  static int onWalCommit(void* self, sqlite3* db, const char* name, int pages);

  std::filesystem::path file_;
  MemorySettingsStore mirror_;
  SqliteConnection db_;
  SqliteStatement upsert_;
  std::unique_ptr<WalCheckpointer> checkpointer_;
};

}  // namespace engine
