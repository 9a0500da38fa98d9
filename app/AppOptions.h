#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace app {

/// Everything the command line can ask of one run of the game.
struct AppOptions {
  enum class Command { Play, Validate, Settings, Bot, BakeNavMesh, Help };
  Command command = Command::Play;

  bool headless = false;
  int frames = -1;           // -1: until the game quits (windowed) or a default (headless)
  float fps = 60;            // fixed frame rate of headless runs
  std::filesystem::path dataDir;
  std::string scene;         // build index or scene name; empty = the entry scene
  std::vector<std::pair<std::string, int>> settings;  // --set KEY=VALUE, before start
  std::filesystem::path logFile;
  std::filesystem::path inputFile;
  std::filesystem::path screenshotFile;
  int windowWidth = 540, windowHeight = 960;  // portrait, as on a phone
  bool frameTimes = false;   // headless: print frame time percentiles and stalls at the end
  bool renderStats = false;  // print frame and draw costs at the end (vsync off)
  // The 3D view's share of the window's pixels along each side; unset: app.json's renderScale.
  std::optional<float> renderScale;
  bool debugDraw = false;    // the wire overlay of enemies' radii, in a window
  bool offline = false;
  std::optional<int> memoryMB;
  std::filesystem::path adsFile;
  std::string remoteConfig;
  std::string consent;
  std::optional<int> level;
  std::optional<int> character;
  std::filesystem::path assetsDir;
  std::vector<std::string> settingsArgs;  // what follows `settings`

  /// What `bot` is asked: one layout and seed, or every layout over several seeds.
  struct Bot {
    std::string mode = "Normal";
    int level = 1;  // from 1, as the menu numbers levels
    unsigned long long seed = 1;
    bool all = false;
    std::filesystem::path out;  // --all: the report's file (empty: printed)
    int seeds = 10;
    int jobs = 0;  // 0: one worker per core
    bool trace = false;
    std::string profile;  // "expert" or "novice"; empty: the expert, or with --all both
  } bot;
  std::filesystem::path navMeshDir;       // `bake-navmesh --out`; empty: next to the program
};

/// Parses argv. Returns the exit code to stop with (0 after --help, 2 for bad flags, with the
/// message written to err), or nothing to go on.
std::optional<int> parseOptions(int argc, const char* const* argv, AppOptions& out, std::ostream& outStream,
                                std::ostream& err);

}  // namespace app
