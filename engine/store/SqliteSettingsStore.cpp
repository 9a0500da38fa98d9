#include "engine/store/SqliteSettingsStore.h"

#include <sqlite3.h>

#include <chrono>
#include <cstring>
#include <thread>
#include <fstream>
#include <limits>
#include <system_error>

#include "engine/core/Debug.h"
#include "engine/store/SettingsSchema.h"
#include "engine/store/StoreQuarantine.h"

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

bool isBusy(int rc) {
  int primary = rc & 0xff;
  return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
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

// SQLite would open a file with a journal beside it as a database in WAL mode and rebuild the
// journal's index before finding out that the file is no database at all. Looking at the header
// first keeps its hands off such files completely.
bool lacksSqliteHeader(const fs::path& file) {
  static constexpr char kMagic[] = "SQLite format 3";  // with its terminating zero: 16 bytes
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;  // unreadable: SQLite will say why
  char header[sizeof kMagic] = {};
  in.read(header, sizeof header);
  if (in.gcount() == 0) return false;  // an empty file is an empty database
  return in.gcount() < static_cast<std::streamsize>(sizeof header) ||
         std::memcmp(header, kMagic, sizeof header) != 0;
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
  checkpointer_.reset();
  detach();
}

void SqliteSettingsStore::openOrRecover() {
  const std::string noSave = "; settings will not be saved this run";
  std::string error;
  if (!createFolder(file_, error)) {
    Debug::LogError(kPrefix + "cannot use " + file_.string() + " (" + error + ")" + noSave);
    return;
  }
  Failure failure;
  if (attach(failure)) return;
  if (!fileExists(file_)) {
    Debug::LogError(kPrefix + "cannot create " + file_.string() + " (" + failure.reason + ")" +
                    noSave);
    return;
  }
  std::string problem = kPrefix + "cannot use " + file_.string() + " (" + failure.reason + ")";
  if (failure.busy) {
    Debug::LogError(problem + "; it is in use by another process and left untouched" + noSave);
    return;
  }
  auto moved = moveStoreAside(file_, error);
  if (!moved) {
    Debug::LogError(problem + " and cannot move it aside (" + error + "); it is left untouched" +
                    noSave);
    return;
  }
  Debug::LogError(problem + "; moved it to " + moved->string() + " and started a fresh store");
  Failure fresh;
  if (!attach(fresh))
    Debug::LogError(kPrefix + "cannot create a fresh store at " + file_.string() + " (" +
                    fresh.reason + ")" + noSave);
}

bool SqliteSettingsStore::attach(Failure& failure) {
  if (lacksSqliteHeader(file_)) {
    failure.reason = "not a SQLite database";
    return false;
  }
  db_ = SqliteConnection::open(
      file_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, failure.reason);
  if (!db_) return false;
  // Until the file has passed its checks nothing may be written to it, not even the checkpoint
  // SQLite runs when the last connection closes.
  sqlite3_db_config(db_.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  sqlite3_busy_handler(db_.get(), shortNapBusyHandler, nullptr);
  if (!check(failure) || !prepareWrites(failure) || !loadMirror(failure)) {
    detach();
    mirror_.clear();  // a half-read file must not leak values into the store that replaces it
    return false;
  }
  sqlite3_db_config(db_.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
  sqlite3_wal_hook(db_.get(), &SqliteSettingsStore::onWalCommit, this);
  checkpointer_ = std::make_unique<WalCheckpointer>(file_);
  return true;
}

bool SqliteSettingsStore::check(Failure& failure) {
  if (sqlite3_db_readonly(db_.get(), "main") == 1) {
    failure.reason = "the file cannot be written";
    return false;
  }
  for (auto* step : {&SettingsSchema::quickCheck, &SettingsSchema::inspect}) {
    SchemaCheck result = step(db_.get());
    if (!result.ok) {
      failure.reason = result.reason;
      failure.busy = isBusy(result.rc);
      return false;
    }
    if (!result.empty) continue;
    if (SchemaCheck made = SettingsSchema::create(db_.get()); !made.ok) {
      failure.reason = made.reason;
      failure.busy = isBusy(made.rc);
      return false;
    }
  }
  return true;
}

bool SqliteSettingsStore::prepareWrites(Failure& failure) {
  // A commit in WAL with synchronous=NORMAL has been written to the OS before it returns, so a
  // killed process loses nothing; only a power cut can drop the last commits (never the file's
  // consistency). FULL would add an fsync per write, milliseconds on phone flash.
  // The checkpointer thread does all checkpoints; wal_autocheckpoint=0 keeps them off this thread.
  int rc = SQLITE_OK;
  std::string mode = pragmaResult(db_.get(), "PRAGMA journal_mode=WAL", rc);
  if (mode != "wal") {
    failure.reason = rc != SQLITE_OK ? db_.errorMessage() : "cannot use a WAL journal";
    failure.busy = isBusy(rc);
    return false;
  }
  if (!db_.exec("PRAGMA synchronous=NORMAL; PRAGMA wal_autocheckpoint=0", failure.reason))
    return false;
  upsert_ = SqliteStatement::prepare(db_.get(), SettingsSchema::kUpsert, true, failure.reason);
  return static_cast<bool>(upsert_);
}

bool SqliteSettingsStore::loadMirror(Failure& failure) {
  auto select =
      SqliteStatement::prepare(db_.get(), SettingsSchema::kSelectAll, false, failure.reason);
  if (!select) return false;
  int rc;
  while ((rc = sqlite3_step(select.get())) == SQLITE_ROW) {
    auto* key = reinterpret_cast<const char*>(sqlite3_column_text(select.get(), 0));
    int bytes = sqlite3_column_bytes(select.get(), 0);
    sqlite3_int64 value = sqlite3_column_int64(select.get(), 1);
    bool integer = sqlite3_column_type(select.get(), 1) == SQLITE_INTEGER &&
                   value >= std::numeric_limits<int>::min() &&
                   value <= std::numeric_limits<int>::max();
    std::string_view name(key ? key : "", key ? bytes : 0);
    // Only someone else's hand puts such a row here; the row stays in the file untouched.
    if (!integer) {
      Debug::LogWarning(kPrefix + file_.string() + ": ignoring \"" + std::string(name) +
                        "\", which does not hold a whole number");
      continue;
    }
    mirror_.setInt(name, static_cast<int>(value));
  }
  if (rc == SQLITE_DONE) return true;
  failure.reason = db_.errorMessage();
  failure.busy = isBusy(rc);
  return false;
}

void SqliteSettingsStore::detach() {
  upsert_.reset();
  db_.close();
}

int SqliteSettingsStore::getInt(std::string_view key, int fallback) const {
  return mirror_.getInt(key, fallback);
}

void SqliteSettingsStore::setInt(std::string_view key, int value) { write(key, value); }

bool SqliteSettingsStore::hasKey(std::string_view key) const { return mirror_.hasKey(key); }

std::vector<std::pair<std::string, int>> SqliteSettingsStore::all() const { return mirror_.all(); }

bool SqliteSettingsStore::write(std::string_view key, int value) {
  mirror_.setInt(key, value);
  if (!db_) return false;
  if (persist(key, value)) return true;
  Debug::LogError(kPrefix + "could not save \"" + std::string(key) +
                  "\" = " + std::to_string(value) + " to " + file_.string() + " (" +
                  db_.errorMessage() + "); the value holds for this run only");
  return false;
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
  if (pages >= kCheckpointPages && store->checkpointer_) store->checkpointer_->request();
  return SQLITE_OK;
}

}  // namespace engine
