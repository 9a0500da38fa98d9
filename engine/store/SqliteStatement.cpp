/*
 * Carries a prepared statement from compilation to release: prepare compiles the SQL, a move hands
 * the handle over and leaves the source empty, and reset finalizes whatever is still held.
 */
#include "engine/store/SqliteStatement.h"

#include <sqlite3.h>

#include <utility>

namespace engine {

SqliteStatement::~SqliteStatement() { reset(); }

SqliteStatement::SqliteStatement(SqliteStatement&& other) noexcept
    : stmt_(std::exchange(other.stmt_, nullptr)) {}

SqliteStatement& SqliteStatement::operator=(SqliteStatement&& other) noexcept {
  if (this != &other) {
    reset();
    stmt_ = std::exchange(other.stmt_, nullptr);
  }
  return *this;
}

SqliteStatement SqliteStatement::prepare(sqlite3* db, std::string_view sql, bool persistent,
                                         std::string& error) {
  sqlite3_stmt* stmt = nullptr;
  unsigned flags = persistent ? SQLITE_PREPARE_PERSISTENT : 0;
  int rc = sqlite3_prepare_v3(db, sql.data(), static_cast<int>(sql.size()), flags, &stmt, nullptr);
  if (rc != SQLITE_OK) {
    error = sqlite3_errmsg(db);
    sqlite3_finalize(stmt);
    return SqliteStatement();
  }
  // SQL text with nothing to run, such as a lone comment, also ends here with a null stmt: an
  // empty result with error untouched.
  return SqliteStatement(stmt);
}

void SqliteStatement::reset() {
  if (stmt_) sqlite3_finalize(std::exchange(stmt_, nullptr));
}

}  // namespace engine
