/*
 * Turns a build index or name into a loaded scene by one of three routes that share the lookup and
 * the preparation. The immediate and deferred routes prepare on the spot, then switch at once or
 * from an end-of-frame callback. The asynchronous route wraps the work in a Job and prepares it on
 * a worker thread or in end-of-frame steps; both ways meet in handOver, after which buildMore
 * builds the scene in slices and swaps it in. The active index and name change only inside the
 * switch callback, so a failed load leaves them as they were.
 */
#include "engine/scene/SceneManager.h"

#include "engine/core/Capabilities.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/scene/AssetsRoot.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/ScenePreparation.h"
#include "engine/scene/SceneSwitch.h"

namespace engine {

// One asynchronous load, held by shared_ptr because the worker, the queued hand-over and the
// end-of-frame callbacks each keep it alive. The worker fills result; the main thread reads it
// only after the worker's post or a join.
struct SceneManager::Job {
  BuildEntry entry;
  std::filesystem::path file;
  std::string display;
  FileReader reader;
  std::shared_ptr<PrefabLibrary> prefabs;
  std::shared_ptr<AsyncOperation::State> op;
  PreparedScene result;
  std::shared_ptr<ScenePreparation> preparation;  // without loading threads: stepped a frame at a time
};

namespace {

// TypeInfo finds its base on first use and caches it; doing that for every type here, on the
// main thread, leaves the loading thread nothing but reads.
void resolveBaseTypes() {
  for (auto& t : Registry::instance().types()) t->base();
}

}  // namespace

SceneManager::SceneManager(World& world) : world_(world) {}

SceneManager::~SceneManager() {
  alive_.reset();  // results still queued for the main thread now go nowhere
  auto stop = [](Job& job) {
    // An operation that has finished keeps its outcome; one still open is failed so that a caller
    // polling it does not wait forever.
    if (!job.op->done.load()) job.op->fail({{job.display, "", "loading stopped: the world was closed"}});
  };
  for (auto& [job, thread] : jobs_) {
    // The worker's lambda uses this, and destroying a std::thread that is still joinable
    // terminates the program, so closing blocks until the preparation ends.
    if (thread.joinable()) thread.join();
    stop(*job);
  }
  for (auto& job : preparing_) stop(*job);
  for (auto& job : building_) stop(*job);
}

SceneManager* SceneManager::current() {
  World* w = World::current();
  return w ? &w->service<SceneManager>() : nullptr;
}

void SceneManager::refreshAssets() {
  auto root = assetsRoot();
  // The flag lets the first call load even if the assets root equals the empty path root_ starts
  // with; later only a changed root gets past here.
  if (buildListLoaded_ && root == root_) return;
  root_ = root;
  buildListLoaded_ = true;
  SceneErrors errors;
  buildList_ = BuildList::load(root_, errors);
  logSceneErrors(errors);
  // A new library instead of a cleared one: jobs started under the old root share ownership of
  // theirs and go on reading from it.
  prefabs_ = std::make_shared<PrefabLibrary>(root_);
}

int SceneManager::sceneCount() { return buildList().count(); }

const BuildList& SceneManager::buildList() {
  refreshAssets();
  return buildList_;
}

PrefabLibrary& SceneManager::prefabs() {
  refreshAssets();
  return *prefabs_;
}

std::filesystem::path SceneManager::sceneFile(const BuildEntry& entry) const { return root_ / "scenes" / entry.file; }

const BuildEntry* SceneManager::entryFor(int index, SceneErrors& errors) {
  refreshAssets();
  const BuildEntry* e = buildList_.find(index);
  if (!e)
    errors.push_back({assetDisplayName(root_, root_ / "scenes" / "build.json"), "",
                      "no scene at build index " + std::to_string(index) + " (the build list holds " +
                          std::to_string(buildList_.count()) + ")"});
  return e;
}

const BuildEntry* SceneManager::entryFor(std::string_view name, SceneErrors& errors) {
  refreshAssets();
  const BuildEntry* e = buildList_.find(name);
  if (!e)
    errors.push_back({assetDisplayName(root_, root_ / "scenes" / "build.json"), "",
                      "no scene named '" + std::string(name) + "' in the build list"});
  return e;
}

SceneErrors SceneManager::loadScene(int index) {
  SceneErrors errors;
  const BuildEntry* e = entryFor(index, errors);
  return loadDeferred(e, std::move(errors));
}

SceneErrors SceneManager::loadScene(std::string_view name) {
  SceneErrors errors;
  const BuildEntry* e = entryFor(name, errors);
  return loadDeferred(e, std::move(errors));
}

SceneErrors SceneManager::loadSceneNow(int index) {
  SceneErrors errors;
  const BuildEntry* e = entryFor(index, errors);
  return loadNow(e, std::move(errors));
}

SceneErrors SceneManager::loadSceneNow(std::string_view name) {
  SceneErrors errors;
  const BuildEntry* e = entryFor(name, errors);
  return loadNow(e, std::move(errors));
}

AsyncOperation SceneManager::loadSceneAsync(int index) {
  SceneErrors errors;
  const BuildEntry* e = entryFor(index, errors);
  return startAsync(e, std::move(errors));
}

AsyncOperation SceneManager::loadSceneAsync(std::string_view name) {
  SceneErrors errors;
  const BuildEntry* e = entryFor(name, errors);
  return startAsync(e, std::move(errors));
}

// The values still being made (warming) are kept until the switch has set them, so that
// making them overlaps building the scene.
SceneErrors SceneManager::prepare(const BuildEntry& entry, std::shared_ptr<const SceneDocument>& doc,
                                  std::vector<std::shared_future<void>>& warming) {
  auto file = sceneFile(entry);
  // prefabs_ is set by now, because an entry comes from entryFor, which refreshes the assets
  // first.
  PreparedScene prepared = prepareScene(file, assetDisplayName(root_, file), reader_, *prefabs_);
  doc = prepared.document;
  warming = std::move(prepared.warming);
  return prepared.errors;
}

SceneErrors SceneManager::loadDeferred(const BuildEntry* entry, SceneErrors errors) {
  std::shared_ptr<const SceneDocument> doc;
  std::vector<std::shared_future<void>> warming;
  // Without an entry the lookup's error is kept and doc stays null, so an unknown scene and an
  // unreadable one leave by the same exit.
  if (entry) errors = prepare(*entry, doc, warming);
  if (!doc) {
    logSceneErrors(errors);
    return errors;
  }
  // The entry is copied because the build list may be reloaded before the callback runs, and doc
  // is shared so that the document lives until the switch. Errors found only while building are
  // just logged, as the caller has its answer by then.
  world_.atEndOfFrame([this, target = *entry, doc, warming] { logSceneErrors(switchTo(target, *doc)); });
  return {};
}

SceneErrors SceneManager::loadNow(const BuildEntry* entry, SceneErrors errors) {
  std::shared_ptr<const SceneDocument> doc;
  std::vector<std::shared_future<void>> warming;
  if (entry) errors = prepare(*entry, doc, warming);
  if (doc) errors = switchTo(*entry, *doc);
  logSceneErrors(errors);
  return errors;
}

SceneErrors SceneManager::switchTo(const BuildEntry& entry, const SceneDocument& doc) {
  // Runs after the old objects are unloaded and before the new ones wake, so the first Awake
  // already sees the new index and name.
  return switchScene(world_, prefabs(), doc, [this, &entry] {
    activeIndex_ = entry.index;
    activeName_ = entry.name;
  });
}

AsyncOperation SceneManager::startAsync(const BuildEntry* entry, SceneErrors errors) {
  auto op = std::make_shared<AsyncOperation::State>();
  if (!entry) {
    logSceneErrors(errors);
    op->fail(std::move(errors));
    return AsyncOperation(op);
  }
  auto job = std::make_shared<Job>();
  job->entry = *entry;
  job->file = sceneFile(*entry);
  job->display = assetDisplayName(root_, job->file);
  // The job takes its own reader and a share of the prefabs, so a later setFileReader or change of
  // assets root does not reach a load under way.
  job->reader = reader_;
  job->prefabs = prefabs_;
  job->op = op;
  resolveBaseTypes();
  if constexpr (!kThreadsAvailable) {
    // No loading thread here: the preparation goes a part a frame, at the end of each.
    job->preparation = std::make_shared<ScenePreparation>(job->file, job->display, job->reader, *job->prefabs,
                                                          [op](float p) { op->advance(p); });
    preparing_.push_back(job);
    world_.atEndOfFrame([this, job] { prepareMore(job); });
    return AsyncOperation(op);
  }
  // The posted lambda may run after this manager is gone, so it tests this handle before touching
  // this.
  std::weak_ptr<int> alive = alive_;
  MainThreadQueue& queue = MainThreadQueue::instance();  // the runtime's; it outlives this world
  std::thread worker([this, job, alive, &queue] {
    // An exception leaving a thread function would end the program; here it becomes a result
    // without a document, which handOver reports as a failure.
    try {
      job->result = prepareScene(job->file, job->display, job->reader, *job->prefabs,
                                 [&job](float p) { job->op->advance(p); });
    } catch (const std::exception& e) {
      job->result = {nullptr, {{job->display, "", std::string("loading failed: ") + e.what()}}, false, {}};
    }
    queue.post([this, job, alive] {
      if (alive.lock()) handOver(job);
    });
  });
  jobs_.emplace_back(job, std::move(worker));
  return AsyncOperation(op);
}

void SceneManager::prepareMore(const std::shared_ptr<Job>& job) {
  // Stays true when step() throws, so a broken preparation is handed over with its error instead
  // of being stepped again.
  bool done = true;
  try {
    done = job->preparation->step();
  } catch (const std::exception& e) {
    job->preparation->result() = {nullptr, {{job->display, "", std::string("loading failed: ") + e.what()}}, false, {}};
  }
  if (!done) {
    world_.atEndOfFrame([this, job] { prepareMore(job); });
    return;
  }
  job->result = std::move(job->preparation->result());
  job->preparation.reset();
  std::erase(preparing_, job);
  handOver(job);
}

void SceneManager::waitForLoadingThreads() {
  // Joined jobs stay listed, since their results are still queued; handOver removes them later and
  // skips the second join. The warming values are waited for too, so the switch does not depend on
  // how long they take.
  for (auto& entry : jobs_) {
    if (entry.second.joinable()) entry.second.join();
    for (auto& value : entry.first->result.warming) value.wait();
  }
}

void SceneManager::handOver(const std::shared_ptr<Job>& job) {
  // A job prepared without a thread has no entry here, and the loop then changes nothing.
  for (auto it = jobs_.begin(); it != jobs_.end(); ++it) {
    if (it->first != job) continue;
    if (it->second.joinable()) it->second.join();  // it has posted its last word, so this is quick
    jobs_.erase(it);
    break;
  }
  if (!job->result.document) {
    logSceneErrors(job->result.errors);
    job->op->fail(job->result.errors);
    return;
  }
  // Listed so that the destructor can fail the operation if the world closes between slices.
  building_.push_back(job);
  world_.atEndOfFrame([this, job] {
    buildMore(job, std::make_shared<SceneSwitch>(world_, *job->prefabs, *job->result.document));
  });
}

// A slice of the scene at the end of each frame, then the switch at the end of the next: waking
// the new scene and unloading the old is a frame's work of its own.
void SceneManager::buildMore(const std::shared_ptr<Job>& job, const std::shared_ptr<SceneSwitch>& change) {
  if (!change->built()) {
    // With a budget of 768, a scene of 500 parts is built in one call and switches right away. One
    // of 2000 takes three calls (768, 768, 464); the third returns true but counts as sliced, so
    // the switch waits for the fourth frame, where built() skips this block. A failed build also
    // returns true and gets its errors from finish().
    bool inOneSlice = change->build(buildBudget_) && !change->sliced();
    if (!inOneSlice) {
      world_.atEndOfFrame([this, job, change] { buildMore(job, change); });
      return;
    }
  }
  std::erase(building_, job);
  // The operation succeeds before the first Awake. A failed build returns without running this
  // callback, so fail() below does not follow succeed().
  auto errors = change->finish([this, job] {
    activeIndex_ = job->entry.index;
    activeName_ = job->entry.name;
    job->op->succeed();
  });
  if (errors.empty()) return;
  logSceneErrors(errors);
  job->op->fail(std::move(errors));
}

}  // namespace engine
