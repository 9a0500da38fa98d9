#include "engine/store/SqliteMutexes.h"

#include <pthread.h>
#include <sqlite3.h>

#include <chrono>
#include <mutex>
#include <new>

namespace engine {
namespace {

// Long enough for a critical section of SQLite's (a few lock calls), short next to a frame.
constexpr auto kSpinTime = std::chrono::microseconds(50);

struct SpinningMutex {
  pthread_mutex_t mutex;
  int type;
};

// SQLite's static mutexes, by the ids SQLITE_MUTEX_STATIC_MAIN to SQLITE_MUTEX_STATIC_VFS3.
constexpr int kStaticMutexes = 12;
SpinningMutex g_sqliteStaticMutexes[kStaticMutexes];

void initialise(SpinningMutex& m, int type) {
  pthread_mutexattr_t attributes;
  pthread_mutexattr_init(&attributes);
  if (type == SQLITE_MUTEX_RECURSIVE) pthread_mutexattr_settype(&attributes, PTHREAD_MUTEX_RECURSIVE);
  pthread_mutex_init(&m.mutex, &attributes);
  pthread_mutexattr_destroy(&attributes);
  m.type = type;
}

int mutexInit() {
  for (int i = 0; i < kStaticMutexes; ++i) initialise(g_sqliteStaticMutexes[i], SQLITE_MUTEX_FAST);
  return SQLITE_OK;
}

int mutexEnd() { return SQLITE_OK; }

sqlite3_mutex* mutexAlloc(int type) {
  if (type == SQLITE_MUTEX_FAST || type == SQLITE_MUTEX_RECURSIVE) {
    auto* m = new (std::nothrow) SpinningMutex;
    if (m) initialise(*m, type);
    return reinterpret_cast<sqlite3_mutex*>(m);
  }
  int index = type - SQLITE_MUTEX_STATIC_MAIN;
  if (index < 0 || index >= kStaticMutexes) return nullptr;
  return reinterpret_cast<sqlite3_mutex*>(&g_sqliteStaticMutexes[index]);
}

void mutexFree(sqlite3_mutex* handle) {
  auto* m = reinterpret_cast<SpinningMutex*>(handle);
  if (m < g_sqliteStaticMutexes || m >= g_sqliteStaticMutexes + kStaticMutexes) {
    pthread_mutex_destroy(&m->mutex);
    delete m;
  }
}

void mutexEnter(sqlite3_mutex* handle) {
  auto* m = reinterpret_cast<SpinningMutex*>(handle);
  if (pthread_mutex_trylock(&m->mutex) == 0) return;
  auto until = std::chrono::steady_clock::now() + kSpinTime;
  do {
    for (int i = 0; i < 64; ++i) {
#if defined(__x86_64__) || defined(__i386__)
      __builtin_ia32_pause();
#endif
    }
    if (pthread_mutex_trylock(&m->mutex) == 0) return;
  } while (std::chrono::steady_clock::now() < until);
  pthread_mutex_lock(&m->mutex);
}

int mutexTry(sqlite3_mutex* handle) {
  return pthread_mutex_trylock(&reinterpret_cast<SpinningMutex*>(handle)->mutex) == 0 ? SQLITE_OK : SQLITE_BUSY;
}

void mutexLeave(sqlite3_mutex* handle) { pthread_mutex_unlock(&reinterpret_cast<SpinningMutex*>(handle)->mutex); }

// Only SQLite's own debug builds ask; they accept "cannot tell" as true.
int mutexHeld(sqlite3_mutex*) { return 1; }
int mutexNotheld(sqlite3_mutex*) { return 1; }

}  // namespace

void installSpinningSqliteMutexes() {
  static std::once_flag once;
  std::call_once(once, [] {
    static const sqlite3_mutex_methods kMethods = {mutexInit, mutexEnd,   mutexAlloc, mutexFree,   mutexEnter,
                                                   mutexTry,  mutexLeave, mutexHeld,  mutexNotheld};
    // Refused (SQLITE_MISUSE) once SQLite has started; its own mutexes then stay, which is only
    // slower.
    sqlite3_config(SQLITE_CONFIG_MUTEX, &kMethods);
  });
}

}  // namespace engine
