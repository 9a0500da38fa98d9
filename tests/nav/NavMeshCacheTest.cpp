/*
 * Checks that a baked navigation mesh is filed under a hash of its input, reused when the same
 * input returns, and baked again when its file can't be used. Typically a test opens Session
 * objects one after another on a shared temporary folder, bakes, and reads lastBake() to learn
 * whether the mesh came from disk. The order matters, since an earlier session has to store its
 * mesh before a later one can find it. Two tests work on NavMeshCache alone, for its file limit
 * and its default folder.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "engine/nav/NavMeshCache.h"
#include "tests/nav/NavTestSupport.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// The 120 m side splits into 4 x 4 blocks of 30 m, giving 16 buildings. They are listed with i as
// the outer index, so buildings[5] is i = 1, j = 1: a 16 x 10 x 16 m box centred on x = z = -15.
const navtest::CityLayout kCity{120, 4, 14};

// Bakes the test city in a fresh world sharing one cache folder, the way a restart would.
struct Session {
  // Member order matters: nav is initialised from world and has to follow it, while log comes
  // first so that it exists before the world and outlives it.
  LogCapture log;
  World world;
  NavigationWorld& nav = world.service<NavigationWorld>();
  std::vector<GameObject*> buildings;
  explicit Session(const fs::path& cacheDir, bool moveABuilding = false, const fs::path& bakedDir = {}) {
    nav.setCacheDir(cacheDir);
    nav.setBakedDir(bakedDir);
    buildings = navtest::buildCity(world, kCity);
    if (moveABuilding) buildings[5]->transform().setPosition(buildings[5]->transform().position() + Vector3{2, 0, 0});
  }
};

size_t meshFiles(const fs::path& dir) {
  size_t n = 0;
  // Each comparison adds 0 or 1. Subfolders aren't searched, and a folder that doesn't exist makes
  // directory_iterator throw.
  for (const auto& e : fs::directory_iterator(dir)) n += e.path().extension() == ".bin";
  return n;
}

TEST(NavMeshCache, TheSameCityLoadsFromTheCacheAndAChangedOneBakesAgain) {
  testsupport::TempDir dir;
  uint64_t hash = 0;
  int polygons = 0;
  Vector3 sampled;
  {
    Session first(dir.path());
    ASSERT_TRUE(first.nav.bake());
    EXPECT_FALSE(first.nav.lastBake().fromCache);
    hash = first.nav.lastBake().hash;
    polygons = first.nav.lastBake().polygons;
    // The central crossing is at the origin, so this point hangs 2 m above a street. The next
    // session repeats the query and must get exactly equal coordinates.
    sampled = first.nav.samplePosition({3, 2, 1}, 10).position;
    EXPECT_TRUE(fs::exists(NavMeshCache(dir.path()).fileFor(hash)));
  }
  {
    Session again(dir.path());
    ASSERT_TRUE(again.nav.bake());
    EXPECT_TRUE(again.nav.lastBake().fromCache);
    EXPECT_EQ(again.nav.lastBake().hash, hash);
    EXPECT_EQ(again.nav.lastBake().polygons, polygons);
    EXPECT_EQ(again.nav.samplePosition({3, 2, 1}, 10).position, sampled) << "the very same mesh";
  }
  {
    Session changed(dir.path(), true);
    ASSERT_TRUE(changed.nav.bake());
    EXPECT_FALSE(changed.nav.lastBake().fromCache);
    EXPECT_NE(changed.nav.lastBake().hash, hash);
  }
  // One file for the unmoved city and one for the moved one; the session that loaded its mesh
  // added none.
  EXPECT_EQ(meshFiles(dir.path()), 2u);
}

TEST(NavMeshCache, ChangedSettingsAreAChangedInput) {
  testsupport::TempDir dir;
  Session first(dir.path());
  ASSERT_TRUE(first.nav.bake());
  uint64_t before = first.nav.lastBake().hash;
  NavMeshBuildSettings s = first.nav.settings();
  s.agentRadius = 0.6f;
  first.nav.setSettings(s);
  // A mesh is already in memory here, so ensureMesh() has to notice that it was baked with the old
  // radius rather than accept it.
  ASSERT_TRUE(first.nav.ensureMesh());
  EXPECT_NE(first.nav.lastBake().hash, before);
  EXPECT_FALSE(first.nav.lastBake().fromCache);
}

TEST(NavMeshCache, ADamagedFileIsReportedAndReplaced) {
  struct Damage {
    const char* name;
    void (*apply)(const fs::path&);
  };
  const Damage damages[] = {
      {"truncated", [](const fs::path& f) { fs::resize_file(f, fs::file_size(f) / 2); }},
      {"flipped byte",
       [](const fs::path& f) {
         // Opening with in and out together keeps the contents, where out alone would empty the
         // file. One byte is then overwritten in place and the size stays the same: in a file of
         // 1000 bytes, it is the byte at offset 990.
         std::fstream io(f, std::ios::in | std::ios::out | std::ios::binary);
         io.seekp(static_cast<std::streamoff>(fs::file_size(f) - 10));
         io.put('\x5a');
       }},
      {"not a mesh", [](const fs::path& f) { testsupport::writeFile(f, "garbage garbage garbage garbage garbage"); }},
      {"empty", [](const fs::path& f) { testsupport::writeFile(f, ""); }},
  };
  for (const Damage& d : damages) {
    // A fresh folder for each kind of damage, so no case can load a mesh that an earlier one
    // stored.
    testsupport::TempDir dir;
    uint64_t hash;
    {
      Session first(dir.path());
      ASSERT_TRUE(first.nav.bake());
      hash = first.nav.lastBake().hash;
    }
    d.apply(NavMeshCache(dir.path()).fileFor(hash));
    {
      Session damaged(dir.path());
      ASSERT_TRUE(damaged.nav.bake()) << d.name;
      EXPECT_FALSE(damaged.nav.lastBake().fromCache) << d.name;
      EXPECT_TRUE(damaged.log.contains("NavMesh cache: ")) << d.name;
      EXPECT_TRUE(damaged.log.contains("baking again")) << d.name;
    }
    Session repaired(dir.path());
    ASSERT_TRUE(repaired.nav.bake());
    EXPECT_TRUE(repaired.nav.lastBake().fromCache) << d.name << ": the bake rewrote the file";
    // A plain cache hit is expected to be silent, so a leftover complaint about the file would
    // fail here.
    EXPECT_TRUE(repaired.log.entries().empty()) << d.name;
  }
}

// The meshes baked with the build come first and are only read; anything wrong with them costs a
// bake at run time, said in the log, never a crash.
TEST(NavMeshCache, AMeshBakedAheadIsTakenAndAMissingOrDamagedOneIsBakedWithALine) {
  testsupport::TempDir baked, cache;
  uint64_t hash = 0;
  {
    // Meshes baked ahead use the same file naming as the cache, so an ordinary session whose cache
    // folder is this one produces them.
    Session ahead(baked.path());
    ASSERT_TRUE(ahead.nav.bake());
    hash = ahead.nav.lastBake().hash;
  }
  const fs::path file = NavMeshCache(baked.path()).fileFor(hash);
  {
    Session s(cache.path(), false, baked.path());
    ASSERT_TRUE(s.nav.bake());
    // Both flags are set for a mesh baked ahead: fromCache says that no bake ran, bakedAhead says
    // which of the two folders supplied it.
    EXPECT_TRUE(s.nav.lastBake().bakedAhead);
    EXPECT_TRUE(s.nav.lastBake().fromCache);
    EXPECT_TRUE(s.log.entries().empty());
    EXPECT_EQ(meshFiles(cache.path()), 0u) << "nothing to keep: the build has it";
  }
  struct Case {
    const char* name;
    // Gets the folder as well as the mesh file, because one case removes the whole folder and the
    // others touch just the file.
    void (*spoil)(const fs::path& baked, const fs::path& file);
    const char* line;
  };
  const Case cases[] = {
      {"stale: baked for another city", [](const fs::path&, const fs::path& f) { fs::remove(f); },
       "NavMesh: no mesh baked ahead for these "},
      {"no folder", [](const fs::path& b, const fs::path&) { fs::remove_all(b); }, "NavMesh: no mesh baked ahead"},
      {"damaged",
       [](const fs::path&, const fs::path& f) {
         std::fstream io(f, std::ios::in | std::ios::out | std::ios::binary);
         io.seekp(static_cast<std::streamoff>(fs::file_size(f) - 10));
         io.put('\x5a');
       },
       "is damaged; baking again"},
      {"not a mesh", [](const fs::path&, const fs::path& f) { testsupport::writeFile(f, "not a mesh at all"); },
       "is not a mesh of this build; baking again"},
  };
  for (const Case& c : cases) {
    testsupport::TempDir spoilt, fresh;
    // Each case spoils its own copy, so the meshes in baked stay intact for the next one. The
    // empty fresh folder keeps the cache from supplying the mesh instead.
    fs::copy(baked.path(), spoilt.path(), fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    c.spoil(spoilt.path(), NavMeshCache(spoilt.path()).fileFor(hash));
    Session s(fresh.path(), false, spoilt.path());
    ASSERT_TRUE(s.nav.bake()) << c.name;
    EXPECT_FALSE(s.nav.lastBake().bakedAhead) << c.name;
    EXPECT_FALSE(s.nav.lastBake().fromCache) << c.name;
    EXPECT_EQ(s.nav.lastBake().hash, hash) << c.name;
    EXPECT_TRUE(s.log.contains(c.line)) << c.name;
    const std::string bakeLine = "NavMesh: no mesh baked ahead for these " + std::to_string(s.nav.sourceCount()) +
                                 " sources; baked in ";
    // rfind() with position 0 can match only at the start of the text, which makes this a prefix
    // test; whatever follows "baked in " is left open. The line must appear exactly once, also
    // when a damaged file has logged a line of its own.
    EXPECT_EQ(std::count_if(s.log.entries().begin(), s.log.entries().end(),
                            [&](const LogEntry& e) { return e.text.rfind(bakeLine, 0) == 0; }),
              1)
        << c.name;
    EXPECT_TRUE(fs::exists(NavMeshCache(fresh.path()).fileFor(hash))) << c.name << ": kept for the next start";
  }
}

TEST(NavMeshCache, WithoutACacheFolderEveryBakeIsFresh) {
  Session first({});
  ASSERT_TRUE(first.nav.bake());
  // Drops the mesh in memory, so the second bake starts with nothing from the first except what a
  // cache might have kept.
  first.nav.clear();
  ASSERT_TRUE(first.nav.bake());
  EXPECT_FALSE(first.nav.lastBake().fromCache);
}

TEST(NavMeshCache, AnUnwritableFolderIsReportedAndTheBakeStillWorks) {
  testsupport::TempDir dir;
  // A regular file in the place of a parent folder makes creating "navmesh" fail whatever
  // permissions the test runs with.
  testsupport::writeFile(dir / "blocked", "a file where the folder should be");
  Session s(dir / "blocked" / "navmesh");
  EXPECT_TRUE(s.nav.bake());
  EXPECT_TRUE(s.nav.hasMesh());
  EXPECT_TRUE(s.log.contains("NavMesh cache: cannot create"));
}

TEST(NavMeshCache, OnlyTheNewestMeshesAreKept) {
  testsupport::TempDir dir;
  NavMeshCache cache(dir.path());
  NavMeshData data = NavMeshData::allocate(64);
  for (uint64_t h = 1; h <= NavMeshCache::kMaxFiles + 3; ++h) {
    // A new file carries the current time until the next statement backdates it, so it is the
    // newest one while store() runs. With h = 1 the time becomes 99 s ago, with h = 2 it is 98 s
    // ago. The subtraction is unsigned, so h must not exceed 100.
    ASSERT_TRUE(cache.store(h, data));
    // Older files first, whatever the clock's resolution.
    fs::last_write_time(cache.fileFor(h), fs::file_time_type::clock::now() - std::chrono::seconds(100 - h));
  }
  EXPECT_EQ(meshFiles(dir.path()), static_cast<size_t>(NavMeshCache::kMaxFiles));
  EXPECT_FALSE(fs::exists(cache.fileFor(1)));
  EXPECT_TRUE(fs::exists(cache.fileFor(NavMeshCache::kMaxFiles + 3)));
  EXPECT_FALSE(cache.load(1).data());
  EXPECT_EQ(cache.load(NavMeshCache::kMaxFiles + 3).size(), 64u);
}

TEST(NavMeshCache, TheDefaultFolderFollowsXdgCacheHome) {
  const char* old = std::getenv("XDG_CACHE_HOME");
  // Copied because a later setenv() may invalidate the pointer from getenv(). After this, old is
  // only tested for null, to tell an unset variable from an empty one.
  std::string saved = old ? old : "";
  setenv("XDG_CACHE_HOME", "/tmp/xdg-cache-test", 1);
  EXPECT_EQ(NavMeshCache::defaultDir(), fs::path("/tmp/xdg-cache-test/stickcity/navmesh"));
  setenv("XDG_CACHE_HOME", "relative/ignored", 1);
  // A relative path in this variable has to be ignored. EXPECT rather than ASSERT lets the test go
  // on to restore the environment after a failure.
  EXPECT_NE(NavMeshCache::defaultDir().string().rfind("relative", 0), 0u);
  if (old)
    setenv("XDG_CACHE_HOME", saved.c_str(), 1);
  else
    unsetenv("XDG_CACHE_HOME");
}

TEST(NavMeshCache, TheSceneBakesOnItsFirstFrameAndWhenSourcesChange) {
  testsupport::TempDir dir;
  Session s(dir.path());
  EXPECT_FALSE(s.nav.hasMesh());
  s.world.runFrame(0.02f);
  ASSERT_TRUE(s.nav.hasMesh());
  uint64_t whole = s.nav.lastBake().hash;
  // An inactive building no longer counts as a source, so the next frame bakes a city of 15
  // buildings. Activating it again brings back the first hash, whose file the first frame stored.
  s.buildings[0]->setActive(false);
  s.world.runFrame(0.02f);
  EXPECT_NE(s.nav.lastBake().hash, whole);
  s.buildings[0]->setActive(true);
  s.world.runFrame(0.02f);
  EXPECT_EQ(s.nav.lastBake().hash, whole);
  EXPECT_TRUE(s.nav.lastBake().fromCache) << "back to a city baked before";
  s.nav.autoBake = false;
  s.buildings[1]->setActive(false);
  s.world.runFrame(0.02f);
  EXPECT_EQ(s.nav.lastBake().hash, whole) << "waits for bake()";
  s.nav.bake();
  EXPECT_NE(s.nav.lastBake().hash, whole);
}

}  // namespace
