/*
 * Checks an assets folder by preparing each scene of the build list and each prefab file, then
 * building those that yield a document into a scratch world, since some errors show only there.
 * The other two entry points start from that report: one prints it and turns it into an exit code,
 * the other records hashes of the files that have no errors.
 */
#include "engine/scene/Validate.h"

#include <algorithm>
#include <ostream>
#include <set>
#include <utility>

#include "engine/core/World.h"
#include "engine/scene/AssetsRoot.h"
#include "engine/scene/BuildList.h"
#include "engine/scene/PrefabLibrary.h"
#include "engine/scene/FileReader.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/ValidatedContent.h"

namespace engine {
namespace {

std::vector<std::string> prefabFiles(const std::filesystem::path& folder) {
  std::vector<std::string> out;
  std::error_code ec;
  // A missing folder gives an empty list, not an error. The error_code also makes a failed step of
  // the walk below end it, keeping the files found so far.
  if (!std::filesystem::is_directory(folder, ec)) return out;
  for (auto it = std::filesystem::recursive_directory_iterator(folder, ec);
       !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
    if (it->is_regular_file() && it->path().extension() == ".json")
      out.push_back(std::filesystem::relative(it->path(), folder).generic_string());
  }
  // Directory iteration has no defined order; sorting keeps reports and records the same from run
  // to run.
  std::sort(out.begin(), out.end());
  return out;
}

// A broken prefab is reported by every scene that uses it and once more on its own.
SceneErrors withoutRepeats(const SceneErrors& errors) {
  SceneErrors out;
  std::set<std::string> seen;
  // The whole text of an error is the key, and the first occurrence stays in its place.
  for (auto& e : errors)
    if (seen.insert(e.text()).second) out.push_back(e);
  return out;
}

void append(SceneErrors& to, const SceneErrors& from) { to.insert(to.end(), from.begin(), from.end()); }

}  // namespace

ValidationReport validateAssets(const std::filesystem::path& root) {
  ValidationReport report;
  PrefabLibrary prefabs(root);
  // Has to come before the first prefab is loaded, as the library is shared by all the scenes and
  // prefabs below.
  prefabs.setValidatedRecord({});  // this is the check: nothing is taken on trust
  BuildList list = BuildList::load(root, report.errors);
  World scratch;
  for (auto& entry : list.entries()) {
    auto file = root / "scenes" / entry.file;
    PreparedScene prepared = prepareScene(file, assetDisplayName(root, file), {}, prefabs);
    append(report.errors, prepared.errors);
    if (prepared.document) append(report.errors, buildAndDiscard(scratch, prefabs, *prepared.document));
    // Counts scenes checked, including those that failed.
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

int recordValidatedContent(const std::filesystem::path& root, const std::filesystem::path& file, std::ostream& out,
                           std::ostream& err) {
  ValidationReport report = validateAssets(root);
  std::set<std::string> failed;
  // Files are matched by display name, so the lookup below has to form the name with
  // assetDisplayName(), as the scene check did.
  for (const SceneError& e : report.errors) failed.insert(e.file);
  std::vector<std::string> files;
  // These errors are dropped because validateAssets() has loaded the same list and reported them.
  SceneErrors listErrors;
  const BuildList list = BuildList::load(root, listErrors);
  for (const BuildEntry& entry : list.entries()) files.push_back("scenes/" + entry.file);
  for (const std::string& prefab : prefabFiles(root / "prefabs")) files.push_back("prefabs/" + prefab);
  std::vector<std::pair<std::string, uint64_t>> entries;
  for (const std::string& relative : files) {
    const std::filesystem::path path = root / relative;
    if (failed.count(assetDisplayName(root, path))) continue;
    // A file that can't be read is left out of the record but still counts in the total: with 7
    // files, 1 failed and 1 unreadable, the summary says 5 of 7.
    auto text = readFileInChunks(path, {});
    // The key is the normalised path relative to root with forward slashes, so it does not depend
    // on the platform or on where the folder lies.
    if (text) entries.emplace_back(std::filesystem::path(relative).lexically_normal().generic_string(),
                                   ValidatedContent::hashText(*text));
  }
  std::string error;
  if (!ValidatedContent::write(file, entries, error)) {
    err << "validate: " << error << "\n";
    return -1;
  }
  out << "validate: " << entries.size() << " of " << files.size() << " content files checked and recorded in "
      << file.string() << "\n";
  return static_cast<int>(entries.size());
}

}  // namespace engine
