/*
 * Checks an assets folder by loading its scenes and prefabs and building each one that yields a
 * document. Scenes from the build list go first, then the files under prefabs; both share one
 * PrefabLibrary and one scratch World, and add their errors to a single report. Repeats are
 * removed at the end, and validateAll turns the report into text and an exit code.
 */
#include "engine/scene/Validate.h"

#include <algorithm>
#include <ostream>
#include <set>

#include "engine/core/World.h"
#include "engine/scene/AssetsRoot.h"
#include "engine/scene/BuildList.h"
#include "engine/scene/PrefabLibrary.h"
#include "engine/scene/SceneLoader.h"

namespace engine {
namespace {

// Paths come back relative to folder with forward slashes, the form handed to PrefabLibrary::get.
// A folder that does not exist gives an empty list, not an error.
std::vector<std::string> prefabFiles(const std::filesystem::path& folder) {
  std::vector<std::string> out;
  std::error_code ec;
  if (!std::filesystem::is_directory(folder, ec)) return out;
  for (auto it = std::filesystem::recursive_directory_iterator(folder, ec);
       !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
    if (it->is_regular_file() && it->path().extension() == ".json")
      out.push_back(std::filesystem::relative(it->path(), folder).generic_string());
  }
  // Directory iteration has no defined order; sorting keeps the report the same from run to run.
  std::sort(out.begin(), out.end());
  return out;
}

// A broken prefab is reported by every scene that uses it and once more on its own.
SceneErrors withoutRepeats(const SceneErrors& errors) {
  SceneErrors out;
  std::set<std::string> seen;
  // The whole text is compared, and the first occurrence keeps its place.
  for (auto& e : errors)
    if (seen.insert(e.text()).second) out.push_back(e);
  return out;
}

void append(SceneErrors& to, const SceneErrors& from) { to.insert(to.end(), from.begin(), from.end()); }

}  // namespace

ValidationReport validateAssets(const std::filesystem::path& root) {
  ValidationReport report;
  PrefabLibrary prefabs(root);
  BuildList list = BuildList::load(root, report.errors);
  World scratch;
  for (auto& entry : list.entries()) {
    auto file = root / "scenes" / entry.file;
    PreparedScene prepared = prepareScene(file, assetDisplayName(root, file), {}, prefabs);
    append(report.errors, prepared.errors);
    // Errors and a document can come together, so a scene with load errors is still built to find
    // more.
    if (prepared.document) append(report.errors, buildAndDiscard(scratch, prefabs, *prepared.document));
    ++report.scenes;
  }
  for (auto& path : prefabFiles(root / "prefabs")) {
    auto entry = prefabs.get(path);
    append(report.errors, entry->errors);
    if (entry->document) append(report.errors, buildAndDiscard(scratch, prefabs, *entry->document));
    ++report.prefabs;
  }
  report.errors = withoutRepeats(report.errors);
  return report;
}

int validateAll(const std::filesystem::path& root, std::ostream& out) {
  ValidationReport report = validateAssets(root);
  for (auto& e : report.errors) out << e.text() << "\n";
  out << "validate: " << report.scenes << (report.scenes == 1 ? " scene" : " scenes") << " and " << report.prefabs
      << (report.prefabs == 1 ? " prefab" : " prefabs") << " checked, ";
  if (report.errors.empty()) out << "no errors\n";
  else out << report.errors.size() << (report.errors.size() == 1 ? " error\n" : " errors\n");
  return report.errors.empty() ? 0 : 1;
}

}  // namespace engine
