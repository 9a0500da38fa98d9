/*
 * Wraps an sqlite3 handle so that one object owns it at a time: moving hands it over and leaves
 * the source empty, and closing clears it. Failures come back as text in error, not as exceptions.
 */
#include "engine/store/SqliteConnection.h"

#include <sqlite3.h>

#include <utility>

namespace engine {

SqliteConnection::~SqliteConnection() { close(); }

SqliteConnection::SqliteConnection(SqliteConnection&& other) noexcept
    : db_(std::exchange(other.db_, nullptr)) {}

SqliteConnection& SqliteConnection::operator=(SqliteConnection&& other) noexcept {
  if (this != &other) {
    // The connection held so far is closed first, or its handle would leak.
    close();
    db_ = std::exchange(other.db_, nullptr);
  }
  return *this;
}

SqliteConnection SqliteConnection::open(const std::filesystem::path& file, int flags,
                                        std::string& error) {
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(file.c_str(), &db, flags, nullptr);
  // SQLite hands back a handle even when opening fails; it carries the reason and must be closed.
  SqliteConnection connection(db);
  if (rc != SQLITE_OK) {
    // The text has to be copied out before connection closes the handle on return; db is null only
    // when SQLite could not allocate one.
    error = db ? connection.errorMessage() : std::string(sqlite3_errstr(rc));
    return SqliteConnection();
  }
  return connection;
}

bool SqliteConnection::exec(const char* sql, std::string& error) {
  char* message = nullptr;
  int rc = sqlite3_exec(db_, sql, nullptr, nullptr, &message);
  if (rc == SQLITE_OK) return true;
  error = message ? message : sqlite3_errstr(rc);
  sqlite3_free(message);
  return false;
}

std::string SqliteConnection::errorMessage() const {
  return db_ ? sqlite3_errmsg(db_) : "no connection";
}

void SqliteConnection::close() {
  // db_ is cleared as the handle is passed on, so the destructor after an explicit close() does
  // nothing.
  if (db_) sqlite3_close_v2(std::exchange(db_, nullptr));
}

}  // namespace engine
