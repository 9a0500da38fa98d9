/*
 * Loads the app's settings from a JSON file and keeps the ones in use in a slot of the current
 * Runtime. loadAppConfig fills a fresh AppConfig through the read helpers, where a missing key
 * keeps its default and a wrong value fails the whole file. installAppConfig puts the result in
 * the slot, which appConfig reads.
 */
#include "engine/platform/AppConfig.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/Debug.h"
#include "engine/core/OutsideJson.h"
#include "engine/core/Runtime.h"

namespace engine {

namespace {

// installed tells a config someone set from the defaults, which could hold equal values.
struct ConfigSlot {
  AppConfig config;
  bool installed = false;
};

ConfigSlot& slot() { return Runtime::current().service<ConfigSlot>(); }

// Absent is fine and leaves out alone; present but not a string, null included, is an error.
bool readText(const nlohmann::json& doc, const char* key, std::string& out, std::string& error) {
  if (!doc.contains(key)) return true;
  if (!doc[key].is_string()) {
    error = std::string("/") + key + ": expected a text";
    return false;
  }
  out = doc[key].get<std::string>();
  return true;
}

bool readScale(const nlohmann::json& doc, const char* key, float& out, std::string& error) {
  if (!doc.contains(key)) return true;
  const auto& v = doc[key];
  // Both ends are allowed: 0.25 and 1 pass, 0.2 fails. The range is tested as a double, before
  // narrowing to float.
  if (!v.is_number() || !(v.get<double>() >= 0.25 && v.get<double>() <= 1)) {
    error = std::string("/") + key + ": expected a number from 0.25 to 1";
    return false;
  }
  out = v.get<float>();
  return true;
}

// May have added some addresses when it fails, so the caller must throw config away then.
bool readAddresses(const nlohmann::json& doc, AppConfig& config, std::string& error) {
  if (!doc.contains("addresses")) return true;
  const auto& list = doc["addresses"];
  if (!list.is_object()) {
    error = "/addresses: expected an object of key: address";
    return false;
  }
  for (auto& [key, value] : list.items()) {
    if (!value.is_string()) {
      error = "/addresses/" + key + ": expected a text";
      return false;
    }
    config.addresses[key] = value.get<std::string>();
  }
  return true;
}

}  // namespace

const std::string& AppConfig::address(std::string_view key) const {
  // Gives the returned reference something that outlives the call when the key is absent.
  static const std::string kNone;
  auto it = addresses.find(key);
  return it == addresses.end() ? kNone : it->second;
}

bool loadAppConfig(const std::filesystem::path& file, AppConfig& out, std::string& error) {
  std::optional<nlohmann::json> parsed = readOutsideJsonObject(file, error);
  if (!parsed) return false;
  const nlohmann::json& doc = *parsed;
  AppConfig config;
  std::string where;
  // The chain stops at the first bad value, so where names that one.
  if (!readText(doc, "productName", config.productName, where) ||
      !readText(doc, "applicationIdentifier", config.applicationIdentifier, where) ||
      !readAddresses(doc, config, where) || !readScale(doc, "renderScale", config.renderScale, where) ||
      !readScale(doc, "webRenderScale", config.webRenderScale, where)) {
    error = file.string() + ": " + where;
    return false;
  }
  // The caller's config is replaced only here, after every value was accepted.
  out = std::move(config);
  return true;
}

// Refers to the slot's own config, which setAppConfig and resetAppConfig overwrite; copy a value
// that must survive them.
const AppConfig& appConfig() { return slot().config; }

void setAppConfig(AppConfig config) {
  slot().config = std::move(config);
  slot().installed = true;
}

bool installAppConfig(const std::filesystem::path& file) {
  AppConfig config;
  std::string error;
  if (!loadAppConfig(file, config, error)) {
    Debug::LogError("Platform: app config " + error + "; keeping the config in use");
    return false;
  }
  setAppConfig(std::move(config));
  return true;
}

bool appConfigInstalled() { return slot().installed; }

void resetAppConfig() { slot() = ConfigSlot{}; }

}  // namespace engine
