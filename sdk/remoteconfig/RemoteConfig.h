#pragma once

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "sdk/remoteconfig/HttpGet.h"

namespace engine {
class MainThreadQueue;
class Runtime;
}  // namespace engine

namespace sdk {

enum class FetchStatus { Success, Failure };
/// Where the values now in force came from.
enum class ConfigOrigin { None, Remote, Cached };

/// What the fetch-completed notification carries.
struct FetchResponse {
  FetchStatus status = FetchStatus::Failure;
  ConfigOrigin origin = ConfigOrigin::None;
  /// Why a fetch failed (empty on success).
  std::string message;
};

/// The remote configuration client. A fetch reads one JSON document from the configured address
/// (http://host[:port]/path, file:///path or a plain path) on a worker thread, keeps the last good
/// document on disk, offers that one when a fetch fails, and always reports completion on the main
/// thread through the main-thread queue. Look-ups read the document in force, main thread only.
class RemoteConfig {
 public:
  using Listener = std::function<void(const FetchResponse&)>;

  /// The current Runtime's client.
  static RemoteConfig& instance();
  ~RemoteConfig();
  RemoteConfig(const RemoteConfig&) = delete;
  RemoteConfig& operator=(const RemoteConfig&) = delete;

  /// Where fetches read from; empty: every fetch fails (and offers the cached document).
  void setAddress(std::string address);
  const std::string& address() const { return address_; }
  /// Where the last good document is kept between runs; empty: nowhere.
  void setCacheFile(std::filesystem::path file);
  const std::filesystem::path& cacheFile() const { return cacheFile_; }

  /// Subscribes to the fetch-completed notification; the id unsubscribes.
  int addFetchCompletedListener(Listener listener);
  void removeFetchCompletedListener(int id);
  size_t fetchCompletedListenerCount() const { return listeners_.size(); }

  /// Fetches the app configuration. The attribute records would target the request; this client
  /// serves one document to everyone, so they are accepted and not sent.
  template <class UserAttributes, class AppAttributes>
  void fetchConfigs(const UserAttributes&, const AppAttributes&) {
    fetch();
  }
  void fetch();
  /// The longest a fetch over http may take, from look-up to the last byte.
  static constexpr std::chrono::milliseconds kFetchTimeLimit{10000};
  void setFetchTimeLimit(std::chrono::milliseconds limit) { fetchTimeLimit_ = limit; }
  /// Fetches asked for and not yet reported.
  int pendingFetches() const { return pending_.load(); }
  /// Blocks until every fetch asked for so far has posted its completion (tests and headless
  /// runs; at most the fetch time limit; the completion itself still runs at the next drain of
  /// the main-thread queue). Quitting never waits: the client's end abandons running fetches.
  void waitForFetches();
  /// Fetches run inside fetch(), on the calling thread, and still report at the next drain of the
  /// main-thread queue, as where threads are not available. For tools and tests that play
  /// thousands of launches and wait for every fetch anyway: no thread to start and join each time.
  void setFetchOnCallingThread(bool onCallingThread) { onCallingThread_ = onCallingThread; }

  /// The value of key in the document in force; fallback when absent or of another type (no
  /// number-to-boolean conversion).
  bool getBool(std::string_view key, bool fallback) const;
  /// As getBool, for whole numbers.
  int getInt(std::string_view key, int fallback) const;
  /// The document in force (an empty object before any document arrived).
  const nlohmann::json& document() const { return document_; }
  ConfigOrigin origin() const { return origin_; }
  int completedFetches() const { return completed_; }

  /// A fresh launch: no address, no cache, no document, no listeners; fetches still running are
  /// abandoned, not waited for.
  void reset();

 private:
  struct Outcome {
    bool ok = false;
    nlohmann::json document;
    ConfigOrigin origin = ConfigOrigin::None;
    std::string message;
  };

  friend class engine::Runtime;
  RemoteConfig();
  // What a fetch's worker shares with the client; owner is cleared when the client goes, under
  // the mutex, so a worker finishing late touches nothing of it.
  struct Channel {
    explicit Channel(RemoteConfig* client) : owner(client) {}
    std::mutex mutex;
    RemoteConfig* owner;
    std::atomic<bool> abandoned{false};
  };
  static Outcome fetchFrom(const std::string& address, const std::filesystem::path& cache, const HttpLimits& limits,
                           const std::atomic<bool>* abandoned);
  void abandonFetches();
  void complete(Outcome outcome, uint64_t generation);
  void joinWorkers(bool finishedOnly);
  struct Worker {
    std::thread thread;
    std::shared_ptr<std::atomic<bool>> done;
  };

  engine::MainThreadQueue& queue_;  // the runtime's; workers post their completions to it
  std::string address_;
  std::filesystem::path cacheFile_;
  nlohmann::json document_ = nlohmann::json::object();
  ConfigOrigin origin_ = ConfigOrigin::None;
  std::map<int, Listener> listeners_;
  int nextListenerId_ = 1;
  int completed_ = 0;
  uint64_t generation_ = 0;
  std::atomic<int> pending_{0};
  std::chrono::milliseconds fetchTimeLimit_ = kFetchTimeLimit;
  std::shared_ptr<Channel> channel_;
  bool onCallingThread_ = false;
  std::mutex workersMutex_;
  std::vector<Worker> workers_;
};

}  // namespace sdk
