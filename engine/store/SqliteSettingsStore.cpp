#include "engine/store/SqliteSettingsStore.h"

#include <sqlite3.h>

#include <cerrno>
#include <chrono>
#include <limits>
#include <system_error>
#include <thread>

#include "engine/core/Debug.h"
#include "engine/store/SettingsSchema.h"
#include "engine/store/StoreQuarantine.h"
#include "engine/store/StoreReader.h"
#include "engine/store/WalInspector.h"

namespace engine {
namespace fs = std::filesystem;
namespace {

// SQLite's own busy wait sleeps in steps of milliseconds. The background checkpoint holds its
// locks for microseconds, so a write that meets one retries in short naps instead and the
// frame it runs in is not held up; after kBusyTimeoutMs it gives up as before.
int shortNapBusyHandler(void*, int attempt) {
  constexpr int kNapMicros = 50;
  if (attempt * kNapMicros >= SqliteSettingsStore::kBusyTimeoutMs * 1000) return 0;
  std::this_thread::sleep_for(std::chrono::microseconds(attempt < 20 ? 0 : kNapMicros));
  return 1;
}

const std::string kPrefix = "settings store: ";

using Kind = SqliteSettingsStore::Failure::Kind;

Kind kindOf(int rc) {
  int primary = rc & 0xff;
  if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED) return Kind::Busy;
  return meansDamagedFile(rc) ? Kind::Damaged : Kind::Unavailable;
}

// True when SQLite's last failure on db came from a full disk.
bool failedOnFullDisk(sqlite3* db) {
  if (!db) return false;
  return (sqlite3_extended_errcode(db) & 0xff) == SQLITE_FULL || sqlite3_system_errno(db) == ENOSPC;
}

bool fileExists(const fs::path& file) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(file, ec));
}

bool createFolder(const fs::path& file, std::string& error) {
  std::error_code ec;
  fs::path folder = file.parent_path();
  if (folder.empty() || fs::is_directory(folder, ec)) return true;
  fs::create_directories(folder, ec);
  if (!ec) return true;
  error = "cannot create folder " + folder.string() + ": " + ec.message();
  return false;
}

// Pragmas that return their new value as a row, such as journal_mode.
std::string pragmaResult(sqlite3* db, const char* sql, int& rc) {
  std::string error;
  auto stmt = SqliteStatement::prepare(db, sql, false, error);
  if (!stmt) {
    rc = sqlite3_errcode(db);
    return {};
  }
  rc = sqlite3_step(stmt.get());
  if (rc != SQLITE_ROW) return {};
  rc = SQLITE_OK;
  auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt.get(), 0));
  return text ? text : "";
}

}  // namespace

std::unique_ptr<SqliteSettingsStore> SqliteSettingsStore::open(const fs::path& file) {
  std::unique_ptr<SqliteSettingsStore> store(new SqliteSettingsStore(file));
  store->openOrRecover();
  return store;
}

SqliteSettingsStore::~SqliteSettingsStore() {
  if (!unsaved_.empty()) saveBeforeClosing();
  checkpointer_.reset();
  detach();
}

void SqliteSettingsStore::saveBeforeClosing() {
  // The last chance for what this run could not save: another process holding the write lock
  // for a moment must not cost the player these values, so the wait is longer than a frame's,
  // but bounded, since the player is leaving.
  auto deadline = std::chrono::steady_clock::now() + kClosingWait;
  for (;;) {
    if (retryNow()) return;
    if (std::chrono::steady_clock::now() >= deadline) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  std::string keys;
  for (const auto& [key, value] : unsaved_) {
    if (keys.size() > 200) {
      keys += ", ...";
      break;
    }
    keys += (keys.empty() ? "\"" : ", \"") + key + "\" = " + std::to_string(value);
  }
  std::string reason = db_ ? db_.errorMessage() : std::string("the file cannot be used");
  if (failedOnFullDisk(db_.get()) || !diskFullNote(file_).empty()) reason += "; the disk is full";
  Debug::LogError(kPrefix + "could not save " + std::to_string(unsaved_.size()) + " changed values to " +
                  file_.string() + " before closing (" + reason + "); they are lost: " + keys);
}

void SqliteSettingsStore::keepDamagedJournal() {
  fs::path wal(file_.native() + "-wal");
  WalCheck journal = inspectWal(wal);
  if (!journal.damaged) return;
  // SQLite reads a journal up to its first bad frame and forgets the rest once it writes again;
  // a copy keeps what was after it for whoever wants to look.
  std::string error;
  fs::path copy = keepDamagedWal(wal, error);
  Debug::LogError(
      kPrefix + "the journal " + wal.string() + " is damaged (" + journal.reason +
      "); changes saved after that point cannot be read" +
      (copy.empty() ? " and no copy could be kept (" + error + ")" : "; a copy is kept at " + copy.string()));
}

void SqliteSettingsStore::openOrRecover() {
  nextRetry_ = std::chrono::steady_clock::now() + kRetryInterval;
  keepDamagedJournal();
  Failure failure;
  std::string moveNote;
  if (connect(failure, moveNote)) return;
  readWhatIsThere();
  if (failure.diskFull || !diskFullNote(file_).empty()) failure.reason += "; the disk is full";
  std::string problem = kPrefix + "cannot use " + file_.string() + " (" + failure.reason + ")";
  if (!moveNote.empty()) {
    problem += moveNote;
  } else if (failure.kind == Kind::Busy) {
    problem += "; it is in use by another process and left untouched";
  } else if (fileExists(file_)) {
    problem += "; it is left as it is";
  }
  if (!mirror_.all().empty())
    problem += "; " + std::to_string(mirror_.all().size()) + " saved values were read from it";
  Debug::LogError(problem + "; settings will not be saved until it can be written, tried again " + "every " +
                  std::to_string(kRetryInterval.count()) + " s");
  outageReported_ = true;
}

bool SqliteSettingsStore::connect(Failure& failure, std::string& moveNote) {
  std::string error;
  if (!createFolder(file_, error)) {
    failure = Failure{error, Kind::Unavailable};
    return false;
  }
  if (attach(failure)) return true;
  if (failure.kind == Kind::Damaged && fileExists(file_)) {
    // A check disturbed by a failing read or another process's write must not cost the player
    // the store: only a file that shows the same damage on a second look is moved aside.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    if (attach(failure)) return true;
  }
  if (failure.kind != Kind::Damaged || !fileExists(file_)) return false;
  auto moved = moveStoreAside(file_, error);
  if (!moved) {
    moveNote = " and cannot move it aside (" + error + "); it is left untouched";
    return false;
  }
  std::string kept =
      moved->kept == QuarantineResult::Kept::AlreadyThere
          ? "; an identical copy was already kept at " + moved->path.string() + ", so this one is removed"
          : "; moved it to " + moved->path.string();
  Failure fresh;
  if (attach(fresh)) {
    Debug::LogError(kPrefix + "cannot use " + file_.string() + " (" + failure.reason + ")" + kept +
                    " and started a fresh store");
    return true;
  }
  moveNote = kept + "; a fresh store cannot be made either (" + fresh.reason + ")";
  failure = fresh;
  return false;
}

void SqliteSettingsStore::readWhatIsThere() {
  StoreSnapshot snapshot = readStore(file_);
  if (snapshot.status != StoreSnapshot::Status::Ok) return;
  for (const auto& [key, value] : snapshot.rows)
    if (!unsaved_.contains(key)) mirror_.setInt(key, value);
}

bool SqliteSettingsStore::attach(Failure& failure) {
  if (std::string problem = notAStoreFileProblem(file_); !problem.empty()) {
    failure = Failure{problem, Kind::Unavailable};
    return false;
  }
  if (lacksSqliteHeader(file_)) {
    failure = Failure{"not a SQLite database", Kind::Damaged};
    return false;
  }
  db_ = SqliteConnection::open(file_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, failure.reason);
  if (!db_) {
    failure.kind = Kind::Unavailable;
    return false;
  }
  // Until the file has passed its checks nothing may be written to it, not even the checkpoint
  // SQLite runs when the last connection closes.
  sqlite3_db_config(db_.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  sqlite3_busy_handler(db_.get(), shortNapBusyHandler, nullptr);
  MemorySettingsStore rows;
  if (!check(failure) || !prepareWrites(failure) || !loadRows(rows, failure)) {
    failure.diskFull = failedOnFullDisk(db_.get());
    // A half-read file must not leak values into the store that replaces it.
    detach();
    return false;
  }
  // What this run changed while the file was out of reach wins over what the file holds.
  for (const auto& [key, value] : unsaved_) rows.setInt(key, value);
  mirror_ = std::move(rows);
  sqlite3_db_config(db_.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
  sqlite3_wal_hook(db_.get(), &SqliteSettingsStore::onWalCommit, this);
  checkpointer_ = std::make_unique<WalCheckpointer>(file_);
  return true;
}

bool SqliteSettingsStore::check(Failure& failure) {
  if (sqlite3_db_readonly(db_.get(), "main") == 1) {
    failure = Failure{"the file cannot be written", Kind::Unavailable};
    return false;
  }
  for (auto* step : {&SettingsSchema::quickCheck, &SettingsSchema::inspect}) {
    SchemaCheck result = step(db_.get());
    if (!result.ok) {
      // A check that ran and found a problem has no result code: the file itself is bad.
      failure = Failure{result.reason, result.rc == 0 ? Kind::Damaged : kindOf(result.rc)};
      return false;
    }
    if (!result.empty) continue;
    if (SchemaCheck made = SettingsSchema::create(db_.get()); !made.ok) {
      failure = Failure{made.reason, kindOf(made.rc)};
      return false;
    }
  }
  return true;
}

bool SqliteSettingsStore::prepareWrites(Failure& failure) {
  // A commit in WAL has been written to the OS before it returns, so a killed process loses
  // nothing; only a power cut can drop the last commits (never the file's consistency). FULL
  // would add an fsync per write, milliseconds on phone flash.
  // The checkpointer thread does all checkpoints; wal_autocheckpoint=0 keeps them off this thread.
  // synchronous=OFF rather than NORMAL: under NORMAL the first commit after the journal starts
  // over syncs the journal's new header on this thread, a stall of several milliseconds. The
  // checkpointer's connection syncs the journal (header included) before it copies any frame
  // into the database and syncs the database after, so a power cut still only drops commits that
  // were never synced; detach() asks for NORMAL again so the closing checkpoint syncs too.
  int rc = SQLITE_OK;
  std::string mode = pragmaResult(db_.get(), "PRAGMA journal_mode=WAL", rc);
  if (mode != "wal") {
    failure = Failure{rc != SQLITE_OK ? db_.errorMessage() : "cannot use a WAL journal", kindOf(rc)};
    return false;
  }
  if (!db_.exec("PRAGMA synchronous=OFF; PRAGMA wal_autocheckpoint=0", failure.reason)) {
    failure.kind = kindOf(sqlite3_errcode(db_.get()));
    return false;
  }
  upsert_ = SqliteStatement::prepare(db_.get(), SettingsSchema::kUpsert, true, failure.reason);
  failure.kind = kindOf(sqlite3_errcode(db_.get()));
  return static_cast<bool>(upsert_);
}

bool SqliteSettingsStore::loadRows(MemorySettingsStore& rows, Failure& failure) {
  auto select = SqliteStatement::prepare(db_.get(), SettingsSchema::kSelectAll, false, failure.reason);
  if (!select) {
    failure.kind = kindOf(sqlite3_errcode(db_.get()));
    return false;
  }
  int rc;
  while ((rc = sqlite3_step(select.get())) == SQLITE_ROW) {
    auto* key = reinterpret_cast<const char*>(sqlite3_column_text(select.get(), 0));
    int bytes = sqlite3_column_bytes(select.get(), 0);
    sqlite3_int64 value = sqlite3_column_int64(select.get(), 1);
    bool integer = sqlite3_column_type(select.get(), 1) == SQLITE_INTEGER && value >= std::numeric_limits<int>::min() &&
                   value <= std::numeric_limits<int>::max();
    std::string_view name(key ? key : "", key ? bytes : 0);
    // Only someone else's hand puts such a row here; the row stays in the file untouched.
    if (!integer) {
      Debug::LogWarning(kPrefix + file_.string() + ": ignoring \"" + std::string(name) +
                        "\", which does not hold a whole number");
      continue;
    }
    rows.setInt(name, static_cast<int>(value));
  }
  if (rc == SQLITE_DONE) return true;
  failure = Failure{db_.errorMessage(), kindOf(rc)};
  return false;
}

void SqliteSettingsStore::detach() {
  // Only a connection that was made ready for writing set synchronous=OFF; any statement on one
  // that was not could create the journal next to a file that is to be left alone.
  if (upsert_) {
    std::string ignored;  // closing still works without it; it only syncs less
    db_.exec("PRAGMA synchronous=NORMAL", ignored);
  }
  upsert_.reset();
  db_.close();
}

int SqliteSettingsStore::getInt(std::string_view key, int fallback) const { return mirror_.getInt(key, fallback); }

void SqliteSettingsStore::setInt(std::string_view key, int value) { write(key, value); }

bool SqliteSettingsStore::hasKey(std::string_view key) const { return mirror_.hasKey(key); }

std::vector<std::pair<std::string, int>> SqliteSettingsStore::all() const { return mirror_.all(); }

bool SqliteSettingsStore::write(std::string_view key, int value) {
  mirror_.setInt(key, value);
  if (db_ && unsaved_.empty()) {
    if (persist(key, value)) return true;
    unsaved_.insert_or_assign(std::string(key), value);
    reportUnsaved("\"" + std::string(key) + "\" = " + std::to_string(value), db_.errorMessage());
    return false;
  }
  unsaved_.insert_or_assign(std::string(key), value);
  if (std::chrono::steady_clock::now() < nextRetry_) return false;
  return retryNow();
}

bool SqliteSettingsStore::retryNow() {
  nextRetry_ = std::chrono::steady_clock::now() + kRetryInterval;
  if (!db_) {
    Failure failure;
    std::string moveNote;
    if (!connect(failure, moveNote)) return false;
  }
  if (!saveUnsaved()) return false;
  if (outageReported_) {
    Debug::Log(kPrefix + "saving to " + file_.string() + " again; nothing was lost");
    outageReported_ = false;
  }
  return true;
}

bool SqliteSettingsStore::saveUnsaved() {
  if (unsaved_.empty()) return true;
  std::string error;
  if (!db_.exec("BEGIN IMMEDIATE", error)) return false;
  for (const auto& [key, value] : unsaved_) {
    if (!persist(key, value)) {
      db_.exec("ROLLBACK", error);
      return false;
    }
  }
  if (!db_.exec("COMMIT", error)) {
    db_.exec("ROLLBACK", error);
    return false;
  }
  unsaved_.clear();
  return true;
}

void SqliteSettingsStore::reportUnsaved(const std::string& what, const std::string& reason) {
  nextRetry_ = std::chrono::steady_clock::now() + kRetryInterval;
  if (outageReported_) return;
  outageReported_ = true;
  std::string full = failedOnFullDisk(db_.get()) ? "the disk is full" : diskFullNote(file_);
  Debug::LogError(kPrefix + "could not save " + what + " to " + file_.string() + " (" + reason +
                  (full.empty() ? "" : "; " + full) + "); changes are kept in memory and saving is tried again every " +
                  std::to_string(kRetryInterval.count()) + " s");
}

bool SqliteSettingsStore::persist(std::string_view key, int value) {
  sqlite3_stmt* stmt = upsert_.get();
  // SQLITE_STATIC: the key is only read during the step below.
  sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
  sqlite3_bind_int(stmt, 2, value);
  int rc = sqlite3_step(stmt);
  sqlite3_reset(stmt);
  return rc == SQLITE_DONE;
}

int SqliteSettingsStore::onWalCommit(void* self, sqlite3*, const char*, int pages) {
  auto* store = static_cast<SqliteSettingsStore*>(self);
  // Once per kCheckpointPages of new journal, not on every commit past it: a journal that cannot
  // start over yet (the checkpoint has not caught up) would otherwise ask on every write, and
  // each checkpoint takes the journal index's locks, which the writer then waits for.
  if (pages < store->requestedAtPages_) store->requestedAtPages_ = 0;  // the journal started over
  if (pages >= kCheckpointPages && pages - store->requestedAtPages_ >= kCheckpointPages && store->checkpointer_) {
    store->requestedAtPages_ = pages;
    store->checkpointer_->request();
  }
  return SQLITE_OK;
}

}  // namespace engine
