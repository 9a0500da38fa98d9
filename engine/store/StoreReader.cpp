#include "engine/store/StoreReader.h"

#include <sqlite3.h>
#include <sys/statvfs.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <limits>
#include <system_error>

#include "engine/core/BoundedFile.h"
#include "engine/store/SettingsSchema.h"
#include "engine/store/SqliteConnection.h"
#include "engine/store/SqliteStatement.h"
#include "engine/store/WalInspector.h"

namespace engine {
namespace fs = std::filesystem;
namespace {

using Status = StoreSnapshot::Status;

bool present(const fs::path& path) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(path, ec));
}

fs::path companion(const fs::path& file, const char* suffix) { return fs::path(file.native() + suffix); }

std::string fileUri(const fs::path& file, bool immutable) {
  // Only the characters URIs give a meaning to need escaping in a path.
  std::string uri = "file:";
  for (char c : fs::absolute(file).string()) {
    if (c == '%' || c == '?' || c == '#') {
      char hex[4];
      std::snprintf(hex, sizeof hex, "%%%02X", static_cast<unsigned char>(c));
      uri += hex;
    } else {
      uri += c;
    }
  }
  return uri + (immutable ? "?mode=ro&immutable=1" : "?mode=ro");
}

Status statusOf(int rc) { return meansDamagedFile(rc) ? Status::Damaged : Status::Unavailable; }

StoreSnapshot failed(Status status, std::string reason) {
  StoreSnapshot snapshot;
  snapshot.status = status;
  snapshot.reason = std::move(reason);
  return snapshot;
}

StoreSnapshot readOpen(sqlite3* db) {
  for (auto* step : {&SettingsSchema::quickCheck, &SettingsSchema::inspect}) {
    SchemaCheck result = step(db);
    if (!result.ok) return failed(result.rc == 0 ? Status::Damaged : statusOf(result.rc), result.reason);
    if (result.empty) return StoreSnapshot{Status::Ok, {}, {}};
  }
  std::string error;
  auto select = SqliteStatement::prepare(db, SettingsSchema::kSelectAll, false, error);
  if (!select) return failed(statusOf(sqlite3_errcode(db)), error);
  StoreSnapshot snapshot{Status::Ok, {}, {}};
  int rc;
  while ((rc = sqlite3_step(select.get())) == SQLITE_ROW) {
    if (sqlite3_column_type(select.get(), 1) != SQLITE_INTEGER) continue;
    sqlite3_int64 value = sqlite3_column_int64(select.get(), 1);
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) continue;
    auto* key = reinterpret_cast<const char*>(sqlite3_column_text(select.get(), 0));
    int bytes = sqlite3_column_bytes(select.get(), 0);
    snapshot.rows.emplace_back(std::string(key ? key : "", key ? bytes : 0), static_cast<int>(value));
  }
  if (rc != SQLITE_DONE) return failed(statusOf(rc), sqlite3_errmsg(db));
  return snapshot;
}

StoreSnapshot readWithSqlite(const fs::path& file, bool immutable) {
  std::string error;
  auto db = SqliteConnection::open(fileUri(file, immutable),
                                   SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, error);
  if (!db) return failed(Status::Unavailable, error);
  return readOpen(db.get());
}

}  // namespace

bool meansDamagedFile(int rc) {
  int primary = rc & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

bool lacksSqliteHeader(const fs::path& file) {
  static constexpr char kMagic[] = "SQLite format 3";  // with its terminating zero: 16 bytes
  // Only a regular file is looked into: opening a FIFO would wait for a writer for ever.
  if (!regularFileProblem(file).empty()) return false;  // SQLite, or the caller, will say why
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;  // unreadable: SQLite will say why
  char header[sizeof kMagic] = {};
  in.read(header, sizeof header);
  if (in.gcount() == 0) return false;
  return in.gcount() < static_cast<std::streamsize>(sizeof header) || std::memcmp(header, kMagic, sizeof header) != 0;
}

std::string notAStoreFileProblem(const fs::path& file) {
  std::error_code ec;
  fs::file_status status = fs::status(file, ec);
  if (ec || !fs::exists(status)) return {};
  if (fs::is_regular_file(status)) return {};
  return file.string() + " " + regularFileProblem(file);
}

std::string diskFullNote(const fs::path& file) {
  struct statvfs info {};
  fs::path folder = file.parent_path().empty() ? fs::path(".") : file.parent_path();
  if (statvfs(folder.c_str(), &info) != 0) return {};
  // A few pages are all a store needs to go on; less than that is as good as none.
  unsigned long long free = static_cast<unsigned long long>(info.f_bavail) * info.f_frsize;
  return free < 64 * 1024 ? "the disk is full" : "";
}

StoreSnapshot readStoreInMemory(const fs::path& file) {
  std::string error;
  auto database = readBoundedFile(file, kMaxStoreBytes, error);
  if (!database) return failed(Status::Unavailable, file.string() + " " + error);
  std::string journal;
  fs::path wal = companion(file, "-wal");
  if (present(wal)) {
    auto bytes = readBoundedFile(wal, kMaxStoreBytes, error);
    if (!bytes) return failed(Status::Unavailable, wal.string() + " " + error);
    journal = std::move(*bytes);
  }
  if (database->empty()) return StoreSnapshot{Status::Ok, {}, {}};
  if (!applyWal(*database, journal))
    return failed(Status::Unavailable, "its journal " + wal.string() + " cannot be read");
  auto db = SqliteConnection::open(":memory:", SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, error);
  if (!db) return failed(Status::Unavailable, error);
  auto size = static_cast<sqlite3_int64>(database->size());
  auto* buffer = static_cast<unsigned char*>(sqlite3_malloc64(database->size()));
  if (!buffer) return failed(Status::Unavailable, "out of memory");
  std::memcpy(buffer, database->data(), database->size());
  int rc = sqlite3_deserialize(db.get(), "main", buffer, size, size,
                               SQLITE_DESERIALIZE_FREEONCLOSE | SQLITE_DESERIALIZE_READONLY);
  if (rc != SQLITE_OK) return failed(statusOf(rc), sqlite3_errstr(rc));
  return readOpen(db.get());
}

StoreSnapshot readStore(const fs::path& file) {
  std::error_code ec;
  (void)fs::symlink_status(file, ec);
  // Only "no such file" means nothing was saved; a data folder that is a file, or one that may
  // not be looked into, says nothing about what the store holds.
  if (ec == std::errc::no_such_file_or_directory) return {};
  if (ec) return failed(Status::Unavailable, ec.message());
  if (!present(file)) return {};
  if (std::string problem = notAStoreFileProblem(file); !problem.empty()) return failed(Status::Unavailable, problem);
  if (lacksSqliteHeader(file)) return failed(Status::Damaged, "not a SQLite database");
  fs::path wal = companion(file, "-wal");
  fs::path shm = companion(file, "-shm");
  // The journal files belong to whoever writes the store, which may start at any moment: a
  // reader never creates or removes them. With neither there, the file holds everything and an
  // immutable open reads it without making any. With an index there, SQLite reads the journal
  // through it under the writer's locks. Otherwise, or when that fails for any reason but
  // damage (a full disk stops SQLite growing the index), the file and its journal are read into
  // memory and read there.
  bool hadWal = present(wal);
  bool hadShm = present(shm);
  if (!hadWal && !hadShm) {
    StoreSnapshot snapshot = readWithSqlite(file, true);
    // A writer that started during the read may have changed the file under it.
    if (snapshot.status == Status::Ok || (!present(wal) && !present(shm))) return snapshot;
    hadShm = present(shm);
  }
  StoreSnapshot snapshot;
  if (hadShm) {
    snapshot = readWithSqlite(file, false);
    if (snapshot.status != Status::Unavailable) return snapshot;
  }
  StoreSnapshot inMemory = readStoreInMemory(file);
  if (inMemory.status == Status::Ok || !hadShm) {
    if (inMemory.status == Status::Unavailable) {
      if (std::string full = diskFullNote(file); !full.empty()) inMemory.reason += "; " + full;
    }
    return inMemory;
  }
  if (std::string full = diskFullNote(file); !full.empty()) snapshot.reason += "; " + full;
  return snapshot;
}

}  // namespace engine
