#include "tests/store/FaultVfs.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>

namespace storetest {
namespace {

// A file of this layer: its own header, then the real file of the system's layer.
struct FaultFile {
  sqlite3_file base;
  char name[512];  // the file's path, for the size of its journal index
  sqlite3_file* real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
};

sqlite3_file* real(sqlite3_file* file) { return reinterpret_cast<FaultFile*>(file)->real(); }

sqlite3_vfs* systemVfs = nullptr;
sqlite3_vfs faultVfs;
sqlite3_io_methods methods;

int faultRead(sqlite3_file* f, void* buffer, int amount, sqlite3_int64 offset) {
  if (FaultVfs::readsFail() || offset >= FaultVfs::readsFailFrom()) return SQLITE_IOERR_READ;
  return real(f)->pMethods->xRead(real(f), buffer, amount, offset);
}

// What the system's layer hands on when a write meets a full disk.
int noSpace(int rc) {
  errno = ENOSPC;
  return rc;
}

int faultWrite(sqlite3_file* f, const void* buffer, int amount, sqlite3_int64 offset) {
  if (FaultVfs::diskFull()) return noSpace(SQLITE_FULL);
  return real(f)->pMethods->xWrite(real(f), buffer, amount, offset);
}

int faultTruncate(sqlite3_file* f, sqlite3_int64 size) {
  if (FaultVfs::diskFull()) {
    // Making a file smaller needs no room.
    sqlite3_int64 now = 0;
    if (real(f)->pMethods->xFileSize(real(f), &now) != SQLITE_OK || size > now) return noSpace(SQLITE_FULL);
  }
  return real(f)->pMethods->xTruncate(real(f), size);
}

int faultClose(sqlite3_file* f) {
  // A real file with no methods was never opened, so there is nothing to close.
  int rc = real(f)->pMethods ? real(f)->pMethods->xClose(real(f)) : SQLITE_OK;
  return rc;
}

void fillMethods(const sqlite3_io_methods* from) {
  methods = *from;
  methods.xClose = faultClose;
  methods.xRead = faultRead;
  methods.xWrite = faultWrite;
  methods.xTruncate = faultTruncate;
  methods.xSync = [](sqlite3_file* f, int flags) { return real(f)->pMethods->xSync(real(f), flags); };
  methods.xFileSize = [](sqlite3_file* f, sqlite3_int64* size) { return real(f)->pMethods->xFileSize(real(f), size); };
  methods.xLock = [](sqlite3_file* f, int level) { return real(f)->pMethods->xLock(real(f), level); };
  methods.xUnlock = [](sqlite3_file* f, int level) { return real(f)->pMethods->xUnlock(real(f), level); };
  methods.xCheckReservedLock = [](sqlite3_file* f, int* out) {
    return real(f)->pMethods->xCheckReservedLock(real(f), out);
  };
  methods.xFileControl = [](sqlite3_file* f, int op, void* arg) {
    return real(f)->pMethods->xFileControl(real(f), op, arg);
  };
  methods.xSectorSize = [](sqlite3_file* f) { return real(f)->pMethods->xSectorSize(real(f)); };
  methods.xDeviceCharacteristics = [](sqlite3_file* f) { return real(f)->pMethods->xDeviceCharacteristics(real(f)); };
  methods.xShmMap = [](sqlite3_file* f, int region, int size, int extend, void volatile** out) {
    // The journal's index grows by writing to it, which a full disk refuses as the system's
    // layer does: with SQLITE_IOERR_SHMSIZE.
    // Asked not to grow it, the system's layer still opens (and makes) the index, and maps
    // nothing when the file is too short.
    if (FaultVfs::diskFull() && extend) {
      int rc = real(f)->pMethods->xShmMap(real(f), region, size, 0, out);
      if (rc == SQLITE_OK && *out == nullptr) return noSpace(SQLITE_IOERR_SHMSIZE);
      return rc;
    }
    return real(f)->pMethods->xShmMap(real(f), region, size, extend, out);
  };
  methods.xShmLock = [](sqlite3_file* f, int offset, int n, int flags) {
    return real(f)->pMethods->xShmLock(real(f), offset, n, flags);
  };
  methods.xShmBarrier = [](sqlite3_file* f) { real(f)->pMethods->xShmBarrier(real(f)); };
  methods.xShmUnmap = [](sqlite3_file* f, int remove) { return real(f)->pMethods->xShmUnmap(real(f), remove); };
  // Memory-mapped reads would go around the read failures.
  methods.xFetch = [](sqlite3_file*, sqlite3_int64, int, void** out) {
    *out = nullptr;
    return SQLITE_OK;
  };
  methods.xUnfetch = [](sqlite3_file*, sqlite3_int64, void*) { return SQLITE_OK; };
}

int faultOpen(sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* outFlags) {
  auto* wrapper = reinterpret_cast<FaultFile*>(file);
  std::memset(wrapper->real(), 0, systemVfs->szOsFile);
  std::snprintf(wrapper->name, sizeof wrapper->name, "%s", name ? name : "");
  int rc = systemVfs->xOpen(systemVfs, name, wrapper->real(), flags, outFlags);
  if (wrapper->real()->pMethods) {
    if (methods.xRead == nullptr) fillMethods(wrapper->real()->pMethods);
    wrapper->base.pMethods = &methods;
  } else {
    wrapper->base.pMethods = nullptr;
  }
  return rc;
}

}  // namespace

std::atomic<bool>& FaultVfs::diskFull() {
  static std::atomic<bool> flag{false};
  return flag;
}

std::atomic<long long>& FaultVfs::readsFailFrom() {
  static std::atomic<long long> offset{std::numeric_limits<long long>::max()};
  return offset;
}

std::atomic<bool>& FaultVfs::readsFail() {
  static std::atomic<bool> flag{false};
  return flag;
}

FaultVfs::FaultVfs() {
  systemVfs = sqlite3_vfs_find("unix");
  faultVfs = *systemVfs;
  faultVfs.zName = "fault";
  // SQLite allocates this many bytes per open file, so it must cover the wrapper and the real file
  // behind it.
  faultVfs.szOsFile = static_cast<int>(sizeof(FaultFile)) + systemVfs->szOsFile;
  faultVfs.xOpen = faultOpen;
  sqlite3_vfs_register(&faultVfs, 1);
}

FaultVfs::~FaultVfs() {
  setDiskFull(false);
  setReadsFail(false);
  readsFailFrom() = std::numeric_limits<long long>::max();
  sqlite3_vfs_unregister(&faultVfs);
  sqlite3_vfs_register(systemVfs, 1);
}

}  // namespace storetest
