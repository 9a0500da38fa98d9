#pragma once

#include <filesystem>
#include <future>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "engine/core/WorldSystem.h"
#include "engine/scene/AsyncOperation.h"
#include "engine/scene/BuildList.h"
#include "engine/scene/FileReader.h"
#include "engine/scene/PrefabLibrary.h"
#include "engine/scene/SceneError.h"

namespace engine {

class World;
struct SceneDocument;
class SceneSwitch;

/// The scenes of one world: the build list, which scene is active, and switching scenes by build
/// index or name, at once or loaded on a thread. Reach it as world.service<SceneManager>().
/// Content comes from assetsRoot(); the build list and prefabs are re-read when that changes.
class SceneManager : public WorldSystem {
 public:
  explicit SceneManager(World& world);
  ~SceneManager() override;
  SceneManager(const SceneManager&) = delete;
  SceneManager& operator=(const SceneManager&) = delete;

  /// The scene manager of World::current(), created on first use; nullptr without a world.
  static SceneManager* current();

  /// Reads and checks the scene now; when it is fine, the switch happens at the end of this
  /// frame (scene objects unloaded, survivors kept, the new ones woken). Returns the errors,
  /// also logged, of a scene that will not be loaded; an unknown index or name is one of them.
  SceneErrors loadScene(int index);
  SceneErrors loadScene(std::string_view name);
  /// Reads and checks the scene on a loading thread (without threads: a part at the end of each
  /// frame); the switch happens at the end of the frame after the result reaches the main
  /// thread. An unknown scene gives a failed operation.
  AsyncOperation loadSceneAsync(int index);
  AsyncOperation loadSceneAsync(std::string_view name);
  /// Loads and switches at once, outside a frame (launch, tools). Returns the errors.
  SceneErrors loadSceneNow(int index);
  SceneErrors loadSceneNow(std::string_view name);

  /// The build index of the scene loaded last, -1 before the first.
  /// Blocks until every loading thread has finished and posted its result to the main thread.
  /// Headless runs call it after each frame, so a load lands in the same frame on every run
  /// however fast the machine is.
  void waitForLoadingThreads();
  int activeSceneIndex() const { return activeIndex_; }
  /// Its name from the build list, empty before the first.
  const std::string& activeSceneName() const { return activeName_; }
  int sceneCount();
  const BuildList& buildList();
  /// The prefabs of the current assets folder (cached after first use).
  PrefabLibrary& prefabs();
  /// How much of a scene loaded asynchronously is built at the end of each frame (objects made,
  /// objects given their components, or components given their fields), so that no frame
  /// stalls on a big scene. A scene within one budget switches at the end of the frame its
  /// result arrives in; a bigger one at the end of the frame after its last part was built.
  static constexpr size_t kDefaultBuildBudget = 768;
  void setBuildBudget(size_t budget) { buildBudget_ = budget > 0 ? budget : 1; }
  size_t buildBudget() const { return buildBudget_; }
  /// Where scene files come from; the file system unless a test or a package says otherwise.
  void setFileReader(FileReader reader) { reader_ = std::move(reader); }

 private:
  struct Job;

  const BuildEntry* entryFor(int index, SceneErrors& errors);
  const BuildEntry* entryFor(std::string_view name, SceneErrors& errors);
  SceneErrors loadDeferred(const BuildEntry* entry, SceneErrors errors);
  AsyncOperation startAsync(const BuildEntry* entry, SceneErrors errors);
  SceneErrors loadNow(const BuildEntry* entry, SceneErrors errors);
  SceneErrors prepare(const BuildEntry& entry, std::shared_ptr<const SceneDocument>& doc,
                      std::vector<std::shared_future<void>>& warming);
  void prepareMore(const std::shared_ptr<Job>& job);
  void handOver(const std::shared_ptr<Job>& job);
  void buildMore(const std::shared_ptr<Job>& job, const std::shared_ptr<SceneSwitch>& change);
  SceneErrors switchTo(const BuildEntry& entry, const SceneDocument& doc);
  void refreshAssets();
  std::filesystem::path sceneFile(const BuildEntry& entry) const;

  World& world_;
  std::filesystem::path root_;
  bool buildListLoaded_ = false;
  BuildList buildList_;
  std::shared_ptr<PrefabLibrary> prefabs_;
  FileReader reader_;
  int activeIndex_ = -1;
  std::string activeName_;
  std::vector<std::pair<std::shared_ptr<Job>, std::thread>> jobs_;
  std::vector<std::shared_ptr<Job>> preparing_;  // without loading threads: prepared a part a frame
  std::vector<std::shared_ptr<Job>> building_;  // handed over, switching over several frames
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
  size_t buildBudget_ = kDefaultBuildBudget;
};

}  // namespace engine
