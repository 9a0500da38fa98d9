/*
 * Checks the animator files and the configuration files by running each through a loader and
 * keeping only the error text. Problems are gathered in one list rather than ending the check, so
 * one run shows them all, followed by a summary line. The exit code depends only on whether that
 * list is empty.
 */
#include "app/ContentCheck.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/core/BoundedFile.h"
#include "engine/core/OutsideJson.h"
#include "engine/platform/AppConfig.h"
#include "engine/window/PadBindings.h"
#include "sdk/ads/AdsScript.h"

namespace app {
namespace {

namespace fs = std::filesystem;

// Looks at the folder itself, not at folders below it. With the error_code form a folder that
// cannot be opened gives an empty list instead of an exception.
std::vector<fs::path> jsonFilesIn(const fs::path& folder) {
  std::vector<fs::path> files;
  std::error_code ec;
  for (auto& entry : fs::directory_iterator(folder, ec))
    // Anything by such a name is one the game would try to load, so its loader has its say on
    // it here too (a link to a device, a FIFO), rather than it being passed over.
    if (entry.path().extension() == ".json" && !entry.is_directory(ec)) files.push_back(entry.path());
  // Directory order is unspecified; sorting keeps the report the same from run to run.
  std::sort(files.begin(), files.end());
  return files;
}

// The remote configuration shipped as the offline default: any JSON object.
std::string remoteConfigProblem(const fs::path& file) {
  // Returns the problem as text, with an empty string for none. The read is capped at
  // kMaxJsonBytes, so a huge file is reported instead of being loaded whole.
  std::string why;
  std::optional<std::string> text = engine::readBoundedFile(file, engine::kMaxJsonBytes, why);
  if (!text) return file.string() + ": " + why;
  auto doc = engine::parseOutsideJson(*text, why);
  if (!doc) return file.string() + ": not valid JSON (" + why + ")";
  // Valid JSON is not enough: a file holding [1, 2] parses but is still a problem.
  if (!doc->is_object()) return file.string() + ": not a JSON object";
  return {};
}

}  // namespace

int checkAnimatorsAndConfig(const fs::path& root, std::ostream& out) {
  std::vector<std::string> problems;
  int animators = 0;
  for (auto& file : jsonFilesIn(root / "animators")) {
    std::string error;
    if (!engine::AnimatorController::loadFile(file, error)) problems.push_back(error);
    // Counts files looked at, whether or not they loaded.
    ++animators;
  }
  int configs = 0;
  fs::path config = root / "config";
  // A configuration file that is absent is neither an error nor counted; the same goes for the
  // three below.
  if (fs::exists(config / "app.json")) {
    engine::AppConfig app;
    std::string error;
    if (!engine::loadAppConfig(config / "app.json", app, error)) problems.push_back(error);
    ++configs;
  }
  if (fs::exists(config / "ads.json")) {
    std::string error;
    if (!sdk::loadAdsScript(config / "ads.json", error)) problems.push_back(error);
    ++configs;
  }
  if (fs::exists(config / "pad.json")) {
    engine::PadBindings pad;
    std::string error;
    if (!engine::loadPadBindings(config / "pad.json", pad, error)) problems.push_back(error);
    ++configs;
  }
  if (fs::exists(config / "remote-config.json")) {
    if (auto problem = remoteConfigProblem(config / "remote-config.json"); !problem.empty())
      problems.push_back(problem);
    ++configs;
  }
  for (auto& line : problems) out << line << "\n";
  // With 3 animators, one of them broken, and 2 good configuration files this reads "validate: 3
  // animators and 2 configuration files checked, 1 error".
  out << "validate: " << animators << (animators == 1 ? " animator" : " animators") << " and " << configs
      << (configs == 1 ? " configuration file" : " configuration files") << " checked, ";
  if (problems.empty())
    out << "no errors\n";
  else
    out << problems.size() << (problems.size() == 1 ? " error\n" : " errors\n");
  return problems.empty() ? 0 : 1;
}

}  // namespace app
