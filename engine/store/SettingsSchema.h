#pragma once

#include <string>

struct sqlite3;

namespace engine {

/// What a check of a store file found. rc is SQLite's result code when a statement failed.
struct SchemaCheck {
  bool ok = true;
  bool empty = false;  // a database with nothing in it yet: the table still has to be created
  int rc = 0;
  std::string reason;
};

/// The table every settings file holds, and the checks that tell our file from anything else.
/// None of them writes to the file.
class SettingsSchema {
 public:
  /// Runs PRAGMA quick_check; not ok with the first problem it reports.
  static SchemaCheck quickCheck(sqlite3* db);
  /// Ok when the file holds only the settings table with its two columns, or nothing at all.
  static SchemaCheck inspect(sqlite3* db);
  /// Creates the settings table in an empty database.
  static SchemaCheck create(sqlite3* db);

  static constexpr const char* kUpsert =
      "INSERT INTO settings(key, value) VALUES(?1, ?2) "
      "ON CONFLICT(key) DO UPDATE SET value = excluded.value";
  static constexpr const char* kSelectAll = "SELECT key, value FROM settings";
};

}  // namespace engine
