#pragma once

#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

namespace storetest {

namespace fs = std::filesystem;

/// Creates a database file by running sql on it with a rollback journal (nothing left beside it).
inline void makeDatabase(const fs::path& file, const char* sql) {
  sqlite3* db = nullptr;
  sqlite3_open(file.c_str(), &db);
  sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
  sqlite3_close(db);
}

/// Files beside file whose name starts with its name plus ".corrupt-", main files only.
inline std::vector<fs::path> movedAside(const fs::path& file) {
  std::vector<fs::path> found;
  std::string prefix = file.filename().string() + ".corrupt-";
  for (auto& entry : fs::directory_iterator(file.parent_path())) {
    std::string name = entry.path().filename().string();
    bool companion = name.ends_with("-wal") || name.ends_with("-shm");
    if (name.starts_with(prefix) && !companion) found.push_back(entry.path());
  }
  return found;
}

/// Runs check without write access to folders it does not own. Root ignores permission bits, so
/// as root the check runs in a child process that has become "nobody"; otherwise it runs here.
/// Outcome is copied back as bytes; nullopt when the child died.
template <class Check>
auto runUnprivileged(Check check) -> std::optional<decltype(check())> {
  using Outcome = decltype(check());
  static_assert(std::is_trivially_copyable_v<Outcome>);
  if (geteuid() != 0) return check();
  int fds[2];
  if (pipe(fds) != 0) return std::nullopt;
  pid_t child = fork();
  if (child == 0) {
    close(fds[0]);
    if (setgid(65534) != 0 || setuid(65534) != 0) _exit(3);
    Outcome outcome = check();
    bool sent = write(fds[1], &outcome, sizeof outcome) == static_cast<ssize_t>(sizeof outcome);
    _exit(sent ? 0 : 4);
  }
  close(fds[1]);
  Outcome outcome{};
  bool got = read(fds[0], &outcome, sizeof outcome) == static_cast<ssize_t>(sizeof outcome);
  close(fds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  if (!got || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
  return outcome;
}

/// Runs check in a child process that is killed after seconds, so that a hang fails the test
/// instead of holding up the suite. Outcome is copied back as bytes; nullopt when the child hung
/// or died.
template <class Check>
auto runWithin(unsigned seconds, Check check) -> std::optional<decltype(check())> {
  using Outcome = decltype(check());
  static_assert(std::is_trivially_copyable_v<Outcome>);
  int fds[2];
  if (pipe(fds) != 0) return std::nullopt;
  pid_t child = fork();
  if (child == 0) {
    close(fds[0]);
    alarm(seconds);
    Outcome outcome = check();
    bool sent = write(fds[1], &outcome, sizeof outcome) == static_cast<ssize_t>(sizeof outcome);
    _exit(sent ? 0 : 4);
  }
  close(fds[1]);
  Outcome outcome{};
  bool got = read(fds[0], &outcome, sizeof outcome) == static_cast<ssize_t>(sizeof outcome);
  close(fds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  if (!got || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
  return outcome;
}

/// Makes a folder read-only (and traversable) while it lives.
class ReadOnlyFolder {
 public:
  explicit ReadOnlyFolder(fs::path folder) : folder_(std::move(folder)) { chmod(folder_.c_str(), 0555); }
  ~ReadOnlyFolder() { chmod(folder_.c_str(), 0755); }
  ReadOnlyFolder(const ReadOnlyFolder&) = delete;
  ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;

 private:
  fs::path folder_;
};

}  // namespace storetest
