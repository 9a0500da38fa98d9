/*
 * Keeps baked tiles on disk under their input hash. store() writes a header and the tile bytes to
 * a temporary file, renames it into place and then prunes old files; load() returns a tile only if
 * header, file size and checksum all agree. Errors are reported as warnings and an empty or false
 * result, so a caller can go on and bake. With an empty folder both do nothing.
 */
#include "engine/nav/NavMeshCache.h"

#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <vector>

#include "engine/core/Debug.h"

namespace engine {
namespace fs = std::filesystem;
namespace {

constexpr char kMagic[4] = {'S', 'C', 'N', 'M'};
constexpr uint32_t kFileVersion = 1;

// Written and read as raw memory, in the machine's own byte order: 4 + 4 + 3 * 8 = 32 bytes. size
// and checksum cover the tile bytes that follow, not the header. A change of layout needs a new
// kFileVersion, so that older files count as misses.
struct FileHeader {
  char magic[4];
  uint32_t version;
  uint64_t hash;
  uint64_t size;
  uint64_t checksum;
};

// Multiplying after each xor makes the order of the bytes count too; the unsigned product simply
// wraps on overflow.
uint64_t checksum(const unsigned char* p, size_t n) {
  uint64_t h = 1469598103934665603ull;
  for (size_t i = 0; i < n; ++i) {
    h ^= p[i];
    h *= 1099511628211ull;
  }
  return h;
}

// An unset, empty or relative value gives an empty path, which sends the caller to its next
// fallback instead of a folder that depends on the working directory.
fs::path absoluteFromEnv(const char* name) {
  const char* v = std::getenv(name);
  if (!v || !*v) return {};
  fs::path p(v);
  return p.is_absolute() ? p : fs::path();
}

void warn(const std::string& text) { Debug::LogWarning("NavMesh cache: " + text); }

fs::path& bakedDirOverride() {
  // A function-local static is built on first use, so the override can be set even while other
  // globals are still being initialised.
  static fs::path dir;
  return dir;
}

}  // namespace

fs::path NavMeshCache::defaultDir() {
  fs::path base = absoluteFromEnv("XDG_CACHE_HOME");
  if (base.empty()) {
    fs::path home = absoluteFromEnv("HOME");
    if (home.empty())
      if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) home = pw->pw_dir;
    if (home.empty()) return {};
    base = home / ".cache";
  }
  return base / "stickcity" / "navmesh";
}

fs::path NavMeshCache::defaultBakedDir() {
  if (!bakedDirOverride().empty()) return bakedDirOverride();
  std::error_code ec;
  // On Linux this link names the running program, whatever the working directory; if it can't be
  // read, the result is an empty path.
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  return ec || exe.empty() ? fs::path() : exe.parent_path() / "navmesh";
}

void NavMeshCache::setDefaultBakedDir(fs::path dir) { bakedDirOverride() = std::move(dir); }

fs::path NavMeshCache::fileFor(uint64_t hash) const {
  char name[40];
  // The name has 8 + 16 + 4 = 28 characters, which fits the buffer. prune() finds files by this
  // prefix and extension, so change them together.
  std::snprintf(name, sizeof name, "navmesh-%016llx.bin", static_cast<unsigned long long>(hash));
  return dir_ / name;
}

NavMeshData NavMeshCache::load(uint64_t hash) const {
  if (!enabled()) return {};
  fs::path file = fileFor(hash);
  std::ifstream in(file, std::ios::binary);
  if (!in) return {};
  FileHeader h{};
  in.read(reinterpret_cast<char*>(&h), sizeof h);
  std::error_code ec;
  uint64_t fileSize = fs::file_size(file, ec);
  // A file shorter than the header leaves the stream failed. Matching the size with the real file
  // length before allocating keeps a garbled header from asking for a huge buffer.
  bool headerOk = in && std::memcmp(h.magic, kMagic, 4) == 0 && h.version == kFileVersion && h.hash == hash && !ec &&
                  h.size > 0 && fileSize == sizeof h + h.size;
  if (!headerOk) {
    warn(file.string() + " is not a mesh of this build; baking again");
    return {};
  }
  NavMeshData data = NavMeshData::allocate(h.size);
  if (data.empty()) return {};
  in.read(reinterpret_cast<char*>(data.data()), static_cast<std::streamsize>(h.size));
  if (!in || checksum(data.data(), data.size()) != h.checksum) {
    warn(file.string() + " is damaged; baking again");
    return {};
  }
  return data;
}

bool NavMeshCache::store(uint64_t hash, const NavMeshData& data) const {
  if (!enabled() || data.empty()) return false;
  std::error_code ec;
  fs::create_directories(dir_, ec);
  if (ec) {
    warn("cannot create " + dir_.string() + ": " + ec.message());
    return false;
  }
  fs::path file = fileFor(hash);
  fs::path tmp = file;
  // The process id keeps two processes that store the same hash out of each other's temporary
  // file. The changed extension also hides it from prune().
  tmp += ".tmp" + std::to_string(getpid());
  FileHeader h{};
  std::memcpy(h.magic, kMagic, 4);
  h.version = kFileVersion;
  h.hash = hash;
  h.size = data.size();
  h.checksum = checksum(data.data(), data.size());
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(&h), sizeof h);
    out.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
    // Flushing brings write errors such as a full disk to light before the test below, and the end
    // of the block closes the file before the rename.
    out.flush();
    if (!out) {
      warn("cannot write " + tmp.string());
      fs::remove(tmp, ec);
      return false;
    }
  }
  // On POSIX a rename replaces an existing file in one step, so a reader sees the old mesh or the
  // new one, never half of one.
  fs::rename(tmp, file, ec);
  if (ec) {
    warn("cannot move " + tmp.string() + " into place: " + ec.message());
    fs::remove(tmp, ec);
    return false;
  }
  prune();
  return true;
}

// Errors are ignored here, since the new mesh is already in place and store() succeeds either way.
void NavMeshCache::prune() const {
  std::error_code ec;
  std::vector<std::pair<fs::file_time_type, fs::path>> files;
  for (const auto& entry : fs::directory_iterator(dir_, ec)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind("navmesh-", 0) == 0 && entry.path().extension() == ".bin")
      files.emplace_back(entry.last_write_time(ec), entry.path());
  }
  if (files.size() <= static_cast<size_t>(kMaxFiles)) return;
  std::sort(files.begin(), files.end());
  // Sorted by write time, the oldest come first: with 10 files and a limit of 8, indexes 0 and 1
  // are removed.
  for (size_t i = 0; i + kMaxFiles < files.size(); ++i) fs::remove(files[i].second, ec);
}

}  // namespace engine
