#pragma once

#include <atomic>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "sdk/remoteconfig/HttpGet.h"

// The blocking pieces of a remote configuration fetch; they run on the fetch's worker thread and
// touch nothing of the game.
namespace sdk {

/// The address a fetch is given when the device has no connection: it always fails.
inline constexpr const char* kOfflineAddress = "offline:";

struct FetchResult {
  bool ok = false;
  nlohmann::json document;
  /// Why it failed, naming the address.
  std::string message;
};

/// Reads a JSON object from http://host[:port]/path, file:///path, file:path or a plain path.
/// Never throws: every problem comes back as a message. Over http every part of the answer is
/// bounded by limits, the whole exchange included; cancel, when it turns true, ends it early.
FetchResult fetchDocument(const std::string& address, const HttpLimits& limits = {},
                          const std::atomic<bool>* cancel = nullptr);
/// Keeps document in file (written aside, then moved over the old one, so a crash never leaves a
/// torn file). Empty on success or when file is empty, otherwise what went wrong.
std::string writeCache(const std::filesystem::path& file, const nlohmann::json& document);
/// The document kept in file, or nothing when there is none; an unreadable one also sets problem.
std::optional<nlohmann::json> readCache(const std::filesystem::path& file, std::string& problem);

}  // namespace sdk
