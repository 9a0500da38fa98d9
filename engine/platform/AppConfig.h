#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>

namespace engine {

/// What the app says about itself: its product name, its application identifier (the store's
/// package name) and the addresses its buttons open, by key. Read from assets/config/app.json:
///   {"productName": "...", "applicationIdentifier": "...", "addresses": {"key": "https://..."},
///    "renderScale": 1, "webRenderScale": 0.5}
struct AppConfig {
  std::string productName = "Stick City";
  std::string applicationIdentifier;
  std::map<std::string, std::string, std::less<>> addresses;
  /// The share of the screen's pixels (along each side, 0.25 to 1) the 3D view is drawn at in
  /// the desktop window and in the browser; the user interface is always at full resolution.
  float renderScale = 1;
  float webRenderScale = 1;

  /// The address under key; empty (which opens nothing) when the key is absent.
  const std::string& address(std::string_view key) const;
};

/// Reads a config file. False with a message naming the file (and the JSON path) when it cannot
/// be read or holds a wrong value; out is left untouched then.
bool loadAppConfig(const std::filesystem::path& file, AppConfig& out, std::string& error);

/// The current Runtime's config: the one installed last, or the built-in defaults (no addresses).
const AppConfig& appConfig();
/// Installs the config the app runs with.
void setAppConfig(AppConfig config);
/// Loads and installs file; a file that fails is logged ("Platform: ...") and the config in use
/// stays. True when the file was installed.
bool installAppConfig(const std::filesystem::path& file);
/// True once a config was installed (tests and the game's lazy lookup ask).
bool appConfigInstalled();
/// Back to the built-in defaults, nothing installed.
void resetAppConfig();

}  // namespace engine
