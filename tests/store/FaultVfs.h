#pragma once

#include <atomic>

namespace storetest {

/// While it lives, every SQLite connection opened in this process goes through a file layer that
/// can be told to fail: writes as on a full disk, reads as on a failing device. Everything else
/// passes through to the system's files.
class FaultVfs {
 public:
  FaultVfs();
  ~FaultVfs();
  FaultVfs(const FaultVfs&) = delete;
  FaultVfs& operator=(const FaultVfs&) = delete;

  /// Writes and growing a file fail with SQLITE_FULL while set (errno ENOSPC), and the journal's
  /// index cannot grow (SQLITE_IOERR_SHMSIZE), as on a full disk.
  void setDiskFull(bool full) { diskFull().store(full); }
  /// Reads fail with SQLITE_IOERR_READ while set.
  void setReadsFail(bool fail) { readsFail().store(fail); }

  /// Reads of any file at or past offset fail with SQLITE_IOERR_READ (a device failing part way).
  void setReadsFailFrom(long long offset) { readsFailFrom().store(offset); }

  static std::atomic<bool>& diskFull();
  static std::atomic<long long>& readsFailFrom();
  static std::atomic<bool>& readsFail();
};

}  // namespace storetest
