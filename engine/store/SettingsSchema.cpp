/*
 * Checks whether an SQLite database is a settings store and creates its table when it is still
 * empty. Every check returns a SchemaCheck that separates two kinds of failure: a nonzero rc means
 * SQLite could not do the work, while rc 0 with a reason means the content was read and turned
 * down. inspect looks at which objects exist and leaves the columns to inspectColumns; an empty
 * database comes back as ok with empty set, which tells the caller that create is still needed.
 */
#include "engine/store/SettingsSchema.h"

#include <sqlite3.h>
#include <strings.h>

#include "engine/store/SqliteStatement.h"

namespace engine {
namespace {

// Copies SQLite's message at once, since the next call on the connection may replace it.
SchemaCheck failed(sqlite3* db, int rc) { return SchemaCheck{false, false, rc, sqlite3_errmsg(db)}; }

SchemaCheck refused(std::string reason) { return SchemaCheck{false, false, 0, std::move(reason)}; }

// The copy matters: SQLite's pointer holds only until the next step or finalize. NULL becomes an
// empty string.
std::string columnText(sqlite3_stmt* stmt, int column) {
  auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
  return text ? text : "";
}

// N from the first "error code N" or "error code=N" in text, or 0.
int readErrorCode(const std::string& text) {
  size_t at = text.find("error code");
  if (at == std::string::npos) return 0;
  // Skips the ten characters of "error code".
  at += 10;
  while (at < text.size() && (text[at] == ' ' || text[at] == '=')) ++at;
  // Stops taking digits once code reaches 100000, so a long run of digits cannot overflow the int.
  int code = 0;
  while (at < text.size() && text[at] >= '0' && text[at] <= '9' && code < 100000) code = code * 10 + (text[at++] - '0');
  return code;
}

// Ignores ASCII case, as SQLite itself does for column names and declared types.
bool sameWord(const std::string& a, const char* b) { return strcasecmp(a.c_str(), b) == 0; }

// The settings table must be exactly (key TEXT PRIMARY KEY, value INTEGER).
SchemaCheck inspectColumns(sqlite3* db) {
  std::string error;
  auto stmt = SqliteStatement::prepare(db, "PRAGMA table_info(settings)", false, error);
  if (!stmt) return SchemaCheck{false, false, sqlite3_errcode(db), error};
  int columns = 0;
  bool keyOk = false;
  bool valueOk = false;
  int rc;
  while ((rc = sqlite3_step(stmt.get())) == SQLITE_ROW) {
    ++columns;
    std::string name = columnText(stmt.get(), 1);
    std::string type = columnText(stmt.get(), 2);
    // table_info gives the column's place in the primary key, counted from 1, or 0 when it is not
    // part of it. A key made of both columns therefore fails on value.
    int pk = sqlite3_column_int(stmt.get(), 5);
    if (sameWord(name, "key")) keyOk = sameWord(type, "TEXT") && pk == 1;
    if (sameWord(name, "value")) valueOk = sameWord(type, "INTEGER") && pk == 0;
  }
  if (rc != SQLITE_DONE) return failed(db, rc);
  // The count refuses a table that has both expected columns plus a third.
  if (columns != 2 || !keyOk || !valueOk)
    return refused("the settings table has other columns than (key TEXT PRIMARY KEY, value INTEGER)");
  return SchemaCheck{};
}

}  // namespace

SchemaCheck SettingsSchema::quickCheck(sqlite3* db) {
  std::string error;
  auto stmt = SqliteStatement::prepare(db, "PRAGMA quick_check", false, error);
  if (!stmt) return SchemaCheck{false, false, sqlite3_errcode(db), error};
  int rc = sqlite3_step(stmt.get());
  if (rc != SQLITE_ROW) return failed(db, rc);
  // Only the first row is read: it is "ok" for a sound file and the first problem otherwise.
  std::string first = columnText(stmt.get(), 0);
  if (first == "ok") return SchemaCheck{};
  // The check reports a page it could not read as "... error code N" in its rows; unless N says
  // the bytes are bad, that is the device or a lock speaking, not damage.
  if (int code = readErrorCode(first); code != 0 && (code & 0xff) != SQLITE_CORRUPT && (code & 0xff) != SQLITE_NOTADB)
    return SchemaCheck{false, false, code, "quick_check: " + first};
  // Reached when the row has no code or one whose low byte means corruption. Code 522 does not get
  // here, as 522 & 0xff is 10, an I/O error; 267 does, as its low byte is 11, SQLITE_CORRUPT.
  return refused("quick_check: " + first);
}

SchemaCheck SettingsSchema::inspect(sqlite3* db) {
  std::string error;
  // Indexes are not selected, so an extra index does not disqualify a file, and SQLite's own
  // sqlite_ tables are left out.
  auto stmt = SqliteStatement::prepare(db,
                                       "SELECT type, name FROM sqlite_master "
                                       "WHERE type IN ('table', 'view', 'trigger') "
                                       "AND substr(name, 1, 7) <> 'sqlite_'",
                                       false, error);
  if (!stmt) return SchemaCheck{false, false, sqlite3_errcode(db), error};
  int objects = 0;
  int rc;
  while ((rc = sqlite3_step(stmt.get())) == SQLITE_ROW) {
    ++objects;
    std::string type = columnText(stmt.get(), 0);
    std::string name = columnText(stmt.get(), 1);
    if (type != "table" || name != "settings")
      return refused("not a settings store: it holds " + type + " \"" + name + "\"");
  }
  if (rc != SQLITE_DONE) return failed(db, rc);
  if (objects == 0) return SchemaCheck{true, true, 0, {}};
  return inspectColumns(db);
}

SchemaCheck SettingsSchema::create(sqlite3* db) {
  char* message = nullptr;
  // Without IF NOT EXISTS, an existing settings table makes this fail instead of passing
  // unnoticed.
  int rc = sqlite3_exec(db,
                        "CREATE TABLE settings(key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT "
                        "NULL) WITHOUT ROWID",
                        nullptr, nullptr, &message);
  if (rc == SQLITE_OK) return SchemaCheck{};
  // The message is copied into the result before it is freed; sqlite3_free accepts null.
  SchemaCheck result{false, false, rc, message ? message : sqlite3_errstr(rc)};
  sqlite3_free(message);
  return result;
}

}  // namespace engine
