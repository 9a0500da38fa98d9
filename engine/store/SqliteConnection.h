#pragma once

#include <filesystem>
#include <string>

struct sqlite3;

namespace engine {

/// Owns one sqlite3 connection; closing happens in the destructor or in close().
class SqliteConnection {
 public:
  SqliteConnection() = default;
  ~SqliteConnection();
  SqliteConnection(SqliteConnection&& other) noexcept;
  SqliteConnection& operator=(SqliteConnection&& other) noexcept;
  SqliteConnection(const SqliteConnection&) = delete;
  SqliteConnection& operator=(const SqliteConnection&) = delete;

  /// Opens file with sqlite3_open_v2 flags; an empty connection with the reason in error on
  /// failure.
  static SqliteConnection open(const std::filesystem::path& file, int flags, std::string& error);

  sqlite3* get() const { return db_; }
  explicit operator bool() const { return db_ != nullptr; }
  /// Runs statements that return no rows; false with SQLite's reason in error.
  bool exec(const char* sql, std::string& error);
  /// SQLite's text for the last failure on this connection.
  std::string errorMessage() const;
  /// Closes now; every statement of this connection must be finalized first.
  void close();

 private:
  explicit SqliteConnection(sqlite3* db) : db_(db) {}
  sqlite3* db_ = nullptr;
};

}  // namespace engine
