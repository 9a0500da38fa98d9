#include "engine/store/StoreReader.h"

#include <sqlite3.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <limits>
#include <system_error>

#include "engine/store/SettingsSchema.h"
#include "engine/store/SqliteConnection.h"
#include "engine/store/SqliteStatement.h"

namespace engine {
namespace fs = std::filesystem;
namespace {

using Status = StoreSnapshot::Status;

bool present(const fs::path& path) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(path, ec));
}

fs::path companion(const fs::path& file, const char* suffix) {
  return fs::path(file.native() + suffix);
}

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
    if (!result.ok)
      return failed(result.rc == 0 ? Status::Damaged : statusOf(result.rc), result.reason);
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
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
      continue;
    auto* key = reinterpret_cast<const char*>(sqlite3_column_text(select.get(), 0));
    int bytes = sqlite3_column_bytes(select.get(), 0);
    snapshot.rows.emplace_back(std::string(key ? key : "", key ? bytes : 0),
                               static_cast<int>(value));
  }
  if (rc != SQLITE_DONE) return failed(statusOf(rc), sqlite3_errmsg(db));
  return snapshot;
}

}  // namespace

bool meansDamagedFile(int rc) {
  int primary = rc & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

bool lacksSqliteHeader(const fs::path& file) {
  static constexpr char kMagic[] = "SQLite format 3";  // with its terminating zero: 16 bytes
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;  // unreadable: SQLite will say why
  char header[sizeof kMagic] = {};
  in.read(header, sizeof header);
  if (in.gcount() == 0) return false;
  return in.gcount() < static_cast<std::streamsize>(sizeof header) ||
         std::memcmp(header, kMagic, sizeof header) != 0;
}

StoreSnapshot readStore(const fs::path& file) {
  std::error_code ec;
  (void)fs::symlink_status(file, ec);
  // Only "no such file" means nothing was saved; a data folder that is a file, or one that may
  // not be looked into, says nothing about what the store holds.
  if (ec == std::errc::no_such_file_or_directory) return {};
  if (ec) return failed(Status::Unavailable, ec.message());
  if (!present(file)) return {};
  if (!fs::is_directory(file, ec) && lacksSqliteHeader(file))
    return failed(Status::Damaged, "not a SQLite database");
  fs::path wal = companion(file, "-wal");
  fs::path shm = companion(file, "-shm");
  bool hadWal = present(wal);
  bool hadShm = present(shm);
  // With no journal beside it the file holds everything, and an immutable open reads it without
  // making one. With a journal SQLite needs its index, which it makes when absent: that one is
  // removed again afterwards (nobody else can be using a journal that has no index).
  bool immutable = !hadWal && !hadShm;
  std::string error;
  StoreSnapshot snapshot;
  {
    auto db = SqliteConnection::open(fileUri(file, immutable),
                                     SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX,
                                     error);
    if (!db) return failed(Status::Unavailable, error);
    snapshot = readOpen(db.get());
  }
  if (!hadShm) fs::remove(shm, ec);
  if (!hadWal) fs::remove(wal, ec);
  return snapshot;
}

}  // namespace engine
