/*
 * Runs fetches away from the main thread and brings their results back to it. fetch() copies the
 * settings into a job, the job runs fetchFrom and posts complete() to the main-thread queue, and
 * complete() replaces the document and tells the listeners. Workers reach the client through a
 * shared Channel whose owner is cleared under its mutex, so a job can outlive the client. The
 * document and listeners have no lock and belong to the main thread.
 */
#include "sdk/remoteconfig/RemoteConfig.h"

#include <cstdint>

#include "engine/core/Capabilities.h"
#include "engine/core/Debug.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/Runtime.h"
#include "engine/platform/Platform.h"
#include "sdk/remoteconfig/ConfigFetch.h"

namespace sdk {

using json = nlohmann::json;

RemoteConfig& RemoteConfig::instance() { return engine::Runtime::current().service<RemoteConfig>(); }

// The runtime built its queue first, so the queue outlives this object and its workers.
RemoteConfig::RemoteConfig() : queue_(engine::MainThreadQueue::instance()), channel_(std::make_shared<Channel>(this)) {}

// Completions still in the queue hold the old channel, whose owner is now null, so they do nothing
// when drained.
RemoteConfig::~RemoteConfig() { abandonFetches(); }

void RemoteConfig::setAddress(std::string address) { address_ = std::move(address); }

void RemoteConfig::setCacheFile(std::filesystem::path file) { cacheFile_ = std::move(file); }

int RemoteConfig::addFetchCompletedListener(Listener listener) {
  int id = nextListenerId_++;
  listeners_[id] = std::move(listener);
  return id;
}

void RemoteConfig::removeFetchCompletedListener(int id) { listeners_.erase(id); }

void RemoteConfig::fetch() {
  // Collects the threads of finished fetches, so workers_ does not grow with every call; running
  // ones are left alone.
  joinWorkers(true);
  ++pending_;
  auto done = std::make_shared<std::atomic<bool>>(false);
  uint64_t generation = generation_;
  // The service is on the internet: a device without a connection reaches no address at all,
  // whatever scheme stands in for it here, and falls back to the last good document.
  bool online = engine::platform().internetReachability() != engine::NetworkReachability::NotReachable;
  // Offline is passed on as an address instead of returning early, so such a fetch still tries the
  // cache and reports through the queue.
  std::string address = online ? address_ : std::string(kOfflineAddress);
  // The job gets copies, because the setters may change the members while it runs.
  std::filesystem::path cache = cacheFile_;
  HttpLimits limits;
  limits.wholeTime = fetchTimeLimit_;
  std::shared_ptr<Channel> channel = channel_;
  auto work = [channel, address, cache, limits, generation, done] {
    Outcome outcome = fetchFrom(address, cache, limits, &channel->abandoned);
    {
      // The client may be gone (the game is quitting): then nobody is told, and nothing of it is
      // touched.
      std::lock_guard lock(channel->mutex);
      // The lock is held from this test through the post, so the owner cannot be cleared in
      // between.
      if (RemoteConfig* owner = channel->owner) {
        owner->queue_.post([channel, generation, outcome = std::move(outcome)]() mutable {
          // Looks at owner again, since the client may have gone between the post and the drain.
          if (RemoteConfig* alive = channel->owner) alive->complete(std::move(outcome), generation);
        });
        // Counts down when the completion is posted, before listeners hear of it. An abandoned job
        // skips this, so the zero set by abandonFetches() does not become -1.
        --owner->pending_;
      }
    }
    // Set last, so a join after seeing it true has next to nothing to wait for.
    done->store(true);
  };
  // No Worker is recorded here, and the completion still waits in the queue.
  if (onCallingThread_) {
    work();
    return;
  }
  std::thread worker = engine::startWorker(std::move(work));
  std::lock_guard lock(workersMutex_);
  workers_.push_back({std::move(worker), done});
}

void RemoteConfig::abandonFetches() {
  {
    std::lock_guard lock(channel_->mutex);
    // A worker has either posted already or will find null here; the flag also ends a running http
    // exchange early.
    channel_->owner = nullptr;
    channel_->abandoned.store(true);
  }
  // Later fetches need a fresh channel, as the old one stays abandoned for good.
  channel_ = std::make_shared<Channel>(this);
  // Finished threads are joined and running ones detached, which works because a job holds only
  // copies and its own reference to the old channel.
  std::vector<Worker> leaving;
  {
    std::lock_guard lock(workersMutex_);
    leaving.swap(workers_);
  }
  // A fetch still running ends at its next look at the abandoned flag, by itself.
  for (auto& w : leaving)
    if (w.thread.joinable()) w.done->load() ? w.thread.join() : w.thread.detach();
  pending_ = 0;
}

RemoteConfig::Outcome RemoteConfig::fetchFrom(const std::string& address, const std::filesystem::path& cache,
                                              const HttpLimits& limits, const std::atomic<bool>* abandoned) {
  Outcome out;
  FetchResult fetched = fetchDocument(address, limits, abandoned);
  // An abandoned fetch leaves before the cache is written or read.
  if (abandoned->load()) return out;
  if (fetched.ok) {
    out.ok = true;
    out.document = std::move(fetched.document);
    out.origin = ConfigOrigin::Remote;
    // A failed cache write does not fail the fetch: ok stays true and the message carries the
    // problem.
    std::string problem = writeCache(cache, out.document);
    if (!problem.empty()) out.message = problem;
    return out;
  }
  out.message = fetched.message;
  std::string problem;
  auto cached = readCache(cache, problem);
  if (!problem.empty()) out.message += "; " + problem;
  if (cached) {
    // ok stays false, so a cached document is still reported as a failed fetch.
    out.document = std::move(*cached);
    out.origin = ConfigOrigin::Cached;
  }
  return out;
}

void RemoteConfig::complete(Outcome outcome, uint64_t generation) {
  if (generation != generation_) return;
  ++completed_;
  // With no document in the outcome, the one in force stays. If a remote document is in force and
  // the next fetch fails without a cache, listeners get Failure with origin Remote; with a
  // readable cache, the cached copy takes over and the origin becomes Cached.
  if (outcome.origin != ConfigOrigin::None) {
    document_ = std::move(outcome.document);
    origin_ = outcome.origin;
  }
  FetchResponse response;
  response.status = outcome.ok ? FetchStatus::Success : FetchStatus::Failure;
  response.origin = origin_;
  response.message = outcome.message;
  // A successful fetch carries text just when its cache write failed.
  if (outcome.ok && !outcome.message.empty()) {
    engine::Debug::LogWarning("RemoteConfig: " + outcome.message);
  } else if (!outcome.ok) {
    std::string offered = outcome.origin == ConfigOrigin::Cached
                              ? "using the configuration kept in '" + cacheFile_.string() + "'"
                          : origin_ != ConfigOrigin::None ? "keeping the configuration already in force"
                                                          : "no configuration kept; every look-up reads its fallback";
    engine::Debug::LogWarning("RemoteConfig: fetch failed: " + outcome.message + "; " + offered);
  }
  // A copy: a listener may unsubscribe (or subscribe) while being told.
  auto listeners = listeners_;
  // The live map is checked before each call, so a listener removed earlier in this round is
  // skipped, while one added during it waits for the next fetch. Calls go in order of id, which is
  // the order of subscribing.
  for (auto& [id, fn] : listeners)
    if (listeners_.count(id) && fn) fn(response);
}

// Each job posts its completion before its thread ends, so joining the threads is enough.
void RemoteConfig::waitForFetches() { joinWorkers(false); }

void RemoteConfig::joinWorkers(bool finishedOnly) {
  // Threads are moved out under the lock and joined after it is released, so a slow fetch does not
  // keep the mutex held.
  std::vector<Worker> joining;
  {
    std::lock_guard lock(workersMutex_);
    for (auto it = workers_.begin(); it != workers_.end();) {
      if (!finishedOnly || it->done->load()) {
        joining.push_back(std::move(*it));
        it = workers_.erase(it);
      } else {
        ++it;
      }
    }
  }
  for (auto& w : joining)
    if (w.thread.joinable()) w.thread.join();
}

bool RemoteConfig::getBool(std::string_view key, bool fallback) const {
  auto it = document_.find(std::string(key));
  return it != document_.end() && it->is_boolean() ? it->get<bool>() : fallback;
}

int RemoteConfig::getInt(std::string_view key, int fallback) const {
  auto it = document_.find(std::string(key));
  // A number written as 5.0 is a float and gives the fallback too.
  if (it == document_.end() || !it->is_number_integer()) return fallback;
  // Beyond INT64_MAX the document holds an unsigned number, which get<int64_t> would wrap.
  if (it->is_number_unsigned() && it->get<uint64_t>() > static_cast<uint64_t>(INT32_MAX)) return fallback;
  auto v = it->get<int64_t>();
  // 3000000000 is already stopped by the unsigned test above; this one catches values such as
  // -3000000000.
  if (v < INT32_MIN || v > INT32_MAX) return fallback;
  return static_cast<int>(v);
}

void RemoteConfig::reset() {
  // Comes first, so no running fetch can post to this client while the rest is cleared.
  abandonFetches();
  ++generation_;
  fetchTimeLimit_ = kFetchTimeLimit;
  address_.clear();
  cacheFile_.clear();
  document_ = json::object();
  origin_ = ConfigOrigin::None;
  // nextListenerId_ is left as it is, so an id from before the reset cannot remove a listener
  // added after it.
  listeners_.clear();
  onCallingThread_ = false;
  completed_ = 0;
}

}  // namespace sdk
