#pragma once

#include <chrono>
#include <filesystem>
#include <map>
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
/// because this process is the file's only writer. When the file cannot be written for a while
/// (disk full, permissions, I/O errors) the game goes on with the mirror and the store saves what
/// it holds once the file can be written again. Main thread only.
class SqliteSettingsStore final : public SettingsStore {
 public:
  /// WAL size, in pages, past which the background thread is asked for a checkpoint.
  static constexpr int kCheckpointPages = 128;
  /// How long a write waits for another process holding the file's write lock.
  static constexpr int kBusyTimeoutMs = 100;

  /// How long closing the store waits, at most, to save what earlier writes could not.
  static constexpr std::chrono::milliseconds kClosingWait{1500};

  /// How long after a failed save the store waits before it tries the file again.
  static constexpr std::chrono::seconds kRetryInterval{5};

  /// Opens or creates the store at file, creating its folder. Never null. Only a file that is no
  /// database, fails its check or has another schema is moved aside (never written; a file
  /// identical to one moved aside before is not kept twice) and a fresh store started in its
  /// place. A file that cannot be opened or written for any other reason is left as it is: the
  /// values it holds are read when possible and the store keeps changes in memory, saving them
  /// later. Each of those cases writes one error line naming the files.
  static std::unique_ptr<SqliteSettingsStore> open(const std::filesystem::path& file);
  /// Saves what earlier writes could not (waiting at most kClosingWait, saying in one error line
  /// what stays unsaved), stops the checkpoint thread, then closes the file (which checkpoints
  /// what is left).
  ~SqliteSettingsStore() override;
  SqliteSettingsStore(const SqliteSettingsStore&) = delete;
  SqliteSettingsStore& operator=(const SqliteSettingsStore&) = delete;

  int getInt(std::string_view key, int fallback = 0) const override;
  void setInt(std::string_view key, int value) override;
  bool hasKey(std::string_view key) const override;
  std::vector<std::pair<std::string, int>> all() const override;

  /// setInt that says whether the value reached the file. A value that did not is kept in memory
  /// and saved by a later write or retryNow.
  bool write(std::string_view key, int value);
  /// Tries at once to reach the file and save what earlier writes could not; true when nothing is
  /// left unsaved. Writes do this on their own at most every kRetryInterval.
  bool retryNow();
  /// Values written this run that the file does not hold yet.
  std::size_t unsavedCount() const { return unsaved_.size(); }
  /// False while the store has no usable file and keeps values in memory only.
  bool isPersistent() const { return static_cast<bool>(db_); }

  /// Why the file could not be used.
  struct Failure {
    enum class Kind {
      Unavailable,  // cannot be opened or written now: left alone, tried again later
      Busy,         // in use by another process: left alone, tried again later
      Damaged,      // no database, fails its check or holds something else: moved aside
    };
    std::string reason;
    Kind kind = Kind::Unavailable;
    bool diskFull = false;
  };

  /// The file this store was opened for (used or not).
  const std::filesystem::path& file() const { return file_; }
  /// Background checkpoints completed so far.
  int checkpointCount() const { return checkpointer_ ? checkpointer_->completed() : 0; }
  /// True when no background checkpoint is asked for or running.
  bool checkpointIdle() const { return !checkpointer_ || checkpointer_->idle(); }

 private:
  explicit SqliteSettingsStore(std::filesystem::path file) : file_(std::move(file)) {}
  void openOrRecover();
  void keepDamagedJournal();
  bool connect(Failure& failure, std::string& moveNote);
  bool attach(Failure& failure);
  bool check(Failure& failure);
  bool prepareWrites(Failure& failure);
  bool loadRows(MemorySettingsStore& rows, Failure& failure);
  void readWhatIsThere();
  void detach();
  bool persist(std::string_view key, int value);
  bool saveUnsaved();
  void saveBeforeClosing();
  void reportUnsaved(const std::string& what, const std::string& reason);
  static int onWalCommit(void* self, sqlite3* db, const char* name, int pages);

  std::filesystem::path file_;
  MemorySettingsStore mirror_;
  std::map<std::string, int, std::less<>> unsaved_;
  std::chrono::steady_clock::time_point nextRetry_{};
  bool outageReported_ = false;
  SqliteConnection db_;
  SqliteStatement upsert_;
  std::unique_ptr<WalCheckpointer> checkpointer_;
  int requestedAtPages_ = 0;  // journal size at the last checkpoint request
};

}  // namespace engine
