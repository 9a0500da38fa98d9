/*
 * Turns the command line into an AppOptions. The parser is built first, with each flag, option and
 * subcommand bound to a field of the result or to a local string; cli.parse then fills them all in
 * one go. What the parser cannot check itself, the KEY=VALUE pairs and the window size, is checked
 * afterwards by the small text helpers. Last, the local strings are copied into their path fields
 * and the subcommand that was used picks the command. A returned value means stop with that exit
 * code.
 */
#include "app/AppOptions.h"

#include <CLI/CLI.hpp>
#include <charconv>
#include <ostream>
#include <string_view>

#include "engine/core/OutsideJson.h"
#include "engine/store/SettingsCommand.h"

namespace app {

namespace {

// Splits at the first '=' and takes the rest as one int, so "music=3" gives {"music", 3} while
// "a=b=3" fails on the value "b=3". An '=' at position 0 would mean an empty key and is refused.
// On failure out keeps its old value.
bool parseSetting(const std::string& text, std::pair<std::string, int>& out) {
  auto eq = text.find('=');
  if (eq == std::string::npos || eq == 0) return false;
  int value = 0;
  const char* first = text.data() + eq + 1;
  const char* last = text.data() + text.size();
  // from_chars takes a minus sign but no leading space or plus, and reports a number too large for
  // an int as an error. It stops quietly at the first character that is no digit, so ptr must
  // reach last or "12abc" would pass as 12.
  auto [ptr, ec] = std::from_chars(first, last, value);
  if (ec != std::errc() || ptr != last || first == last) return false;
  out = {text.substr(0, eq), value};
  return true;
}

// May write out even when it returns false: "12px" stores 12 and then fails because text is left
// over. Callers should therefore pass a scratch variable. Negative numbers pass, so any range is
// the caller's to check.
bool parseWholeNumber(std::string_view text, int& out) {
  auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && ptr == text.data() + text.size() && !text.empty();
}

// "1280x720": both sides within what a window can be.
bool parseWindowSize(const std::string& text, int& width, int& height) {
  // "1280x720" splits at index 4 into "1280" and "720". In "1280x720x2" the second half is
  // "720x2", which is not wholly a number and fails. Only a lower-case x separates.
  auto x = text.find('x');
  if (x == std::string::npos) return false;
  int w = 0, h = 0;
  if (!parseWholeNumber(std::string_view(text).substr(0, x), w) ||
      !parseWholeNumber(std::string_view(text).substr(x + 1), h))
    return false;
  // Both sides are checked before either is stored, so a refused size leaves the caller's width
  // and height as they were. This also stops the negative numbers that parseWholeNumber lets
  // through.
  if (w < 64 || h < 64 || w > 8192 || h > 8192) return false;
  width = w;
  height = h;
  return true;
}

}  // namespace

std::optional<int> parseOptions(int argc, const char* const* argv, AppOptions& o, std::ostream& outStream,
                                std::ostream& err) {
  CLI::App cli{
      "Stick City: a stickman action game in an open city.\n"
      "Without a subcommand it plays; in a window when a display is available."};
  cli.set_version_flag("--version", "Stick City 0.1");
  cli.footer(
      "In a browser, a phone's or this machine's: ./play --web [--host ADDRESS] [--port N]\n"
      "  builds the browser version and serves it on 127.0.0.1:8080 (--port: another port, 0 a free one;\n"
      "  --host 0.0.0.0: reachable from this machine's networks, for a phone on the same Wi-Fi).");
  // The parser keeps references to these locals and writes to them during cli.parse, so they must
  // live until then. An option that is not given leaves its string empty, which becomes an empty
  // path below.
  std::vector<std::string> sets;
  std::string dataDir, logFile, inputFile, screenshotFile, adsFile, assetsDir;
  cli.add_flag("--headless", o.headless, "Run without a window, sound or GPU");
  // The check covers only values typed by the user, so the default of -1 stands for "not given"
  // and cannot be asked for. 0 is allowed and runs no frames.
  cli.add_option("--frames", o.frames, "Frames to run, then exit")->check(CLI::NonNegativeNumber);
  // Zero must be refused here because play() divides 1 by this to get the length of a frame.
  cli.add_option("--fps", o.fps, "Fixed frame rate of headless runs (default 60)")->check(CLI::PositiveNumber);
  cli.add_option("--data-dir", dataDir, "Folder of the settings store (default $XDG_DATA_HOME/stickcity)");
  cli.add_option("--scene", o.scene, "Start in this scene: build index or name");
  // A vector option would otherwise go on taking the words after its first value. This way each
  // --set takes exactly one, and repeating the flag adds to the list.
  cli.add_option("--set", sets, "Write a setting before start, KEY=VALUE (repeatable)")->allow_extra_args(false);
  cli.add_option("--log", logFile, "Write every debug-log line to this file");
  cli.add_option("--input", inputFile, "Play scripted input from this file");
  cli.add_option("--screenshot", screenshotFile, "Save a PNG of the window after the last frame");
  std::string windowSize;
  cli.add_option("--window", windowSize, "Window size WIDTHxHEIGHT in pixels (default 540x960)");
  cli.add_flag("--render-stats", o.renderStats,
               "Print the average frame time, draw submission time and draw calls at the end (vsync off)");
  cli.add_option("--render-scale", o.renderScale,
                 "Draw the 3D view at this share of the window's pixels along each side, 0.25 to 1, with the "
                 "interface at full resolution (default: renderScale in config/app.json, 1)")
      ->check(CLI::Range(0.25f, 1.0f));
  cli.add_flag("--frame-times", o.frameTimes,
               "Headless: print the median, 99th percentile and worst frame time, and every frame over 8 ms");
  cli.add_flag("--debug-draw", o.debugDraw, "Draw the debug overlay (enemies' radii as wire spheres) in the window");
  cli.add_flag("--offline", o.offline, "Report no internet connection");
  cli.add_option("--memory-mb", o.memoryMB, "Report this much device memory (MB)");
  cli.add_option("--ads", adsFile, "Ad network behaviour file (JSON)");
  cli.add_option("--remote-config", o.remoteConfig, "Remote configuration address (http:// or file)");
  cli.add_option(
      "--consent", o.consent,
      "Consent service: STATUS[,WORD...] with STATUS 0-3 or unknown|not-required|required|obtained and words "
      "ask|consent|close|error (what the player does with the form), update-error, load-error, no-form");
  cli.add_option("--level", o.level, "Level index for a run that starts in the level scene");
  cli.add_option("--character", o.character, "Character index for a run that starts in the level scene");
  cli.add_option("--assets", assetsDir, "Folder of the game's assets (default: found next to the program)");

  auto* validate = cli.add_subcommand("validate", "Check every shipped scene and prefab; non-zero on the first error");
  auto* settingsCmd =
      cli.add_subcommand("settings", "Read or change the settings store: list | get KEY | set KEY VALUE");
  // Lets the main options come after the subcommand's name too, as in "settings list --data-dir
  // DIR". The bot subcommand does not ask for this, so main options such as --assets go before the
  // word "bot".
  settingsCmd->fallthrough();
  settingsCmd->add_option("args", o.settingsArgs, "list | get KEY | set KEY VALUE")->required();
  validate->fallthrough();
  auto* bot =
      cli.add_subcommand("bot", "Play levels headless with the bot: one layout, or --all for the balance report");
  std::string botOut;
  bot->add_option("--mode", o.bot.mode, "Easy, Normal or Hard (default Normal)");
  // Kept apart from the main --level: this one fills o.bot.level, the other o.level, which play()
  // hands to the level scene.
  bot->add_option("--level", o.bot.level, "Level number, from 1 (default 1)")->check(CLI::PositiveNumber);
  bot->add_option("--seed", o.bot.seed, "Seed of the bot's habits (default 1)");
  bot->add_option("--profile", o.bot.profile,
                  "expert (plays as well as it can) or novice (plays as a new player does); default expert, with "
                  "--all both");
  bot->add_flag("--trace", o.bot.trace, "Print what the bot sees and goes for, once a second of game time");
  bot->add_flag("--all", o.bot.all, "Every mode and level over --seeds seeds; prints or writes the balance report");
  bot->add_option("--out", botOut, "With --all: write the report to this file");
  bot->add_option("--seeds", o.bot.seeds, "With --all: seeds 1 to N per layout (default 10)")
      ->check(CLI::PositiveNumber);
  // The check keeps 0 from being typed; 0 is the default and tells the bot command to choose the
  // number of workers.
  bot->add_option("--jobs", o.bot.jobs, "With --all: worker processes (default: one per core)")
      ->check(CLI::PositiveNumber);
  auto* bake =
      cli.add_subcommand("bake-navmesh", "Bake the navigation mesh of every shipped scene (the build does this)");
  std::string navMeshDir;
  bake->add_option("--out", navMeshDir, "Folder of the baked meshes (default: navmesh next to the program)");
  bake->fallthrough();

  try {
    cli.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // Help and version requests arrive as exceptions as well; for them exit() prints to outStream
    // and gives 0. The parser's various error codes are all folded into 2.
    int code = cli.exit(e, outStream, err);
    return code == 0 ? 0 : 2;
  }
  // Order is kept, and play() writes the pairs one by one, so the last of two equal keys wins.
  // Nothing reaches the store here: a bad pair ends the run before any of them is written.
  for (auto& s : sets) {
    std::pair<std::string, int> kv;
    if (!parseSetting(s, kv)) {
      err << "--set expects KEY=VALUE with a whole number, got '" << engine::textExcerpt(s) << "'\n";
      return 2;
    }
    // The same keys the settings command takes: a line break in one would forge a line of
    // `settings list`.
    if (auto problem = engine::settingsKeyProblem(kv.first)) {
      err << "--set: " << *problem << ", got '" << engine::textExcerpt(kv.first) << "'\n";
      return 2;
    }
    o.settings.push_back(kv);
  }
  // Without --window the size already in AppOptions stays.
  if (!windowSize.empty() && !parseWindowSize(windowSize, o.windowWidth, o.windowHeight)) {
    err << "--window expects WIDTHxHEIGHT, each 64 to 8192, got '" << windowSize << "'\n";
    return 2;
  }
  o.dataDir = dataDir;
  o.logFile = logFile;
  o.inputFile = inputFile;
  o.screenshotFile = screenshotFile;
  o.adsFile = adsFile;
  o.assetsDir = assetsDir;
  // With no subcommand none of these tests holds and command stays Play. Each test overwrites the
  // one before, so their order decides if more than one is set.
  if (*validate) o.command = AppOptions::Command::Validate;
  if (*settingsCmd) o.command = AppOptions::Command::Settings;
  if (*bot) o.command = AppOptions::Command::Bot;
  o.bot.out = botOut;
  if (*bake) o.command = AppOptions::Command::BakeNavMesh;
  o.navMeshDir = navMeshDir;
  return std::nullopt;
}

}  // namespace app
