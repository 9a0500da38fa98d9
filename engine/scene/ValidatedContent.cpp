/*
 * Keeps the record that lets content already checked at build time skip a second check. The write
 * side saves one hash and path per file under a header that carries a fingerprint of the
 * registered types. The read side accepts those entries only when that fingerprint equals the
 * running program's, and vouchesFor then compares a text's hash with the recorded one. Both sides
 * share hashText, typesFingerprint and the line layout, so a change to one of these makes existing
 * records useless.
 */
#include "engine/scene/ValidatedContent.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "engine/core/Reflection.h"

namespace engine {
namespace fs = std::filesystem;

namespace {

constexpr const char* kHeader = "stickcity validated content 1";

// Holds the path set by setDefaultFile; while it is empty, defaultFile works the place out from
// the program's own path.
fs::path& validatedRecordOverride() {
  static fs::path file;
  return file;
}

struct Fnv {
  uint64_t h = 1469598103934665603ull;
  void add(std::string_view s) {
    for (unsigned char c : s) {
      h ^= c;
      h *= 1099511628211ull;
    }
    // The closing zero byte keeps neighbouring strings apart: without it "ab" then "c" would hash
    // the same as "a" then "bc".
    add(static_cast<unsigned char>(0));
  }
  void add(unsigned char c) {
    h ^= c;
    h *= 1099511628211ull;
  }
};

// Pads to 16 digits, so 255 becomes 00000000000000ff; read relies on that fixed width to find the
// path.
std::string hex(uint64_t v) {
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(v));
  return text;
}

// Demanding exactly 16 hex digits first means std::stoull can neither throw nor overflow, and a
// sign, blank or 0x prefix is refused.
bool parseHex(const std::string& text, uint64_t& out) {
  if (text.size() != 16 ||
      !std::all_of(text.begin(), text.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); }))
    return false;
  out = std::stoull(text, nullptr, 16);
  return true;
}

}  // namespace

fs::path ValidatedContent::defaultFile() {
  if (!validatedRecordOverride().empty()) return validatedRecordOverride();
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  // Where /proc/self/exe cannot be read, the result is an empty path.
  return ec || exe.empty() ? fs::path() : exe.parent_path() / "navmesh" / kFileName;
}

void ValidatedContent::setDefaultFile(fs::path file) { validatedRecordOverride() = std::move(file); }

// Eight bytes a step (a level's text is half a megabyte and is hashed on every load), read as
// little-endian so that every platform agrees with the build's record.
uint64_t ValidatedContent::hashText(std::string_view text) {
  // The length goes into the seed because the tail is padded with zeros: "a" and "a" plus a zero
  // byte give the same tail word but different seeds.
  uint64_t h = 0x9E3779B97F4A7C15ull ^ text.size();
  auto mix = [&h](uint64_t word) {
    h ^= word;
    h *= 0xFF51AFD7ED558CCDull;
    h ^= h >> 32;
  };
  size_t i = 0;
  for (; i + 8 <= text.size(); i += 8) {
    uint64_t word = 0;
    for (int b = 7; b >= 0; --b) word = word << 8 | static_cast<unsigned char>(text[i + static_cast<size_t>(b)]);
    mix(word);
  }
  uint64_t tail = 0;
  // Packs the last 0 to 7 bytes the same way, so "abc" gives 0x636261.
  for (size_t b = text.size(); b > i; --b) tail = tail << 8 | static_cast<unsigned char>(text[b - 1]);
  mix(tail);
  h *= 0xC4CEB9FE1A85EC53ull;
  return h ^ (h >> 29);
}

uint64_t ValidatedContent::typesFingerprint() {
  std::vector<const TypeInfo*> types;
  for (const auto& t : Registry::instance().types()) types.push_back(t.get());
  // Sorting by name makes the fingerprint independent of registration order; fields and methods
  // are still hashed in the order each type lists them.
  std::sort(types.begin(), types.end(), [](const TypeInfo* a, const TypeInfo* b) { return a->name < b->name; });
  Fnv f;
  for (const TypeInfo* t : types) {
    f.add(t->name);
    f.add(static_cast<unsigned char>(t->create ? 1 : 0));
    const TypeInfo* base = t->base();
    f.add(base ? std::string_view(base->name) : std::string_view());
    for (const FieldInfo& field : t->fields) {
      f.add(field.name);
      f.add(static_cast<unsigned char>(field.kind));
      f.add(static_cast<unsigned char>(field.elementKind));
    }
    for (const MethodInfo& m : t->methods) {
      f.add(m.name);
      f.add(static_cast<unsigned char>(m.arg));
    }
  }
  return f.h;
}

ValidatedContent ValidatedContent::read(const fs::path& file, std::string* error) {
  ValidatedContent out;
  std::ifstream in(file, std::ios::binary);
  // A file that cannot be opened is no error: the record is empty and error stays untouched.
  if (!in) return out;
  auto fail = [&](const std::string& why) {
    if (error) *error = file.string() + ": " + why;
    // Returns a fresh object, so entries read before a bad line are dropped too.
    return ValidatedContent{};
  };
  std::string line;
  if (!std::getline(in, line) || line.rfind(kHeader, 0) != 0) return fail("not a record of validated content");
  uint64_t types = 0;
  // Skips the header and one blank; the min keeps substr from throwing when the line ends right
  // after the header.
  if (!parseHex(line.substr(std::min(line.size(), std::string_view(kHeader).size() + 1)), types))
    return fail("the first line names no types fingerprint");
  if (types != typesFingerprint()) return out;  // another program's record: nothing is vouched for
  while (std::getline(in, line)) {
    if (line.empty()) continue;
    uint64_t hash = 0;
    // The shortest valid line is 16 digits, a blank and one byte of path, hence 18. The path is
    // the whole rest of the line and may hold blanks.
    if (line.size() < 18 || line[16] != ' ' || !parseHex(line.substr(0, 16), hash))
      return fail("malformed line '" + line + "'");
    out.hashes_[line.substr(17)] = hash;
  }
  return out;
}

bool ValidatedContent::write(const fs::path& file, const std::vector<std::pair<std::string, uint64_t>>& entries,
                             std::string& error) {
  std::ostringstream text;
  text << kHeader << " " << hex(typesFingerprint()) << "\n";
  for (const auto& [path, hash] : entries) text << hex(hash) << " " << path << "\n";
  // Written aside and moved in, so a reader never sees half a record.
  fs::path partial = file;
  partial += ".partial";
  {
    std::ofstream out(partial, std::ios::binary | std::ios::trunc);
    out << text.str();
    // A failed open or an earlier failed write also shows here, as the stream keeps its error
    // state. The block closes the file before the rename.
    if (!out.flush()) {
      error = "cannot write " + partial.string();
      return false;
    }
  }
  std::error_code ec;
  fs::rename(partial, file, ec);
  if (ec) {
    error = "cannot write " + file.string() + ": " + ec.message();
    return false;
  }
  return true;
}

bool ValidatedContent::vouchesFor(const std::string& relative, std::string_view text) const {
  auto it = hashes_.find(relative);
  return it != hashes_.end() && it->second == hashText(text);
}

}  // namespace engine
