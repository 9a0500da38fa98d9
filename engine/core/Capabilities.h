#pragma once

#include <thread>
#include <utility>

namespace engine {

// What the platform this build runs on offers. A browser page without shared memory has no
// threads: there the work that would go to a thread runs on the main thread and still reports
// through the queue. Nor can it load the system's shared libraries.
#ifdef __EMSCRIPTEN__
/// Whether this build can start threads.
inline constexpr bool kThreadsAvailable = false;
/// Whether this build can look into the system's shared libraries (dlopen).
inline constexpr bool kSharedLibrariesAvailable = false;
#else
inline constexpr bool kThreadsAvailable = true;
inline constexpr bool kSharedLibrariesAvailable = true;
#endif

/// Starts work on a thread of its own and returns it for joining. Without threads, runs work now
/// and returns an empty thread (not joinable), so callers join "if joinable" either way.
template <class Work>
std::thread startWorker(Work&& work) {
  if constexpr (kThreadsAvailable) {
    return std::thread(std::forward<Work>(work));
  } else {
    work();
    return {};
  }
}

}  // namespace engine
