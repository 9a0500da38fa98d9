/*
 * Reads an SQLite write-ahead journal as raw bytes, to judge whether committed changes in it would
 * be dropped, to replay it into a database image in memory, or to keep a copy of it. Judging and
 * replaying parse alike: magic, page size, header checksum, then frames whose checksums each
 * continue from the one before. That chain makes frame order matter, and the first frame that does
 * not fit ends the replay. Only keeping a copy writes to disk.
 */
#include "engine/store/WalInspector.h"

#include <cstdint>
#include <fstream>
#include <iterator>
#include <system_error>

#include "engine/store/StoreQuarantine.h"

namespace engine {
namespace fs = std::filesystem;
namespace {

constexpr std::size_t kHeaderBytes = 32;
constexpr std::size_t kFrameHeaderBytes = 24;
constexpr std::uint32_t kMagicLittle = 0x377f0682;
constexpr std::uint32_t kMagicBig = 0x377f0683;

std::uint32_t bigEndian(const unsigned char* p) {
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | std::uint32_t{p[3]};
}

// The magic picks the byte order for checksum input only; the header and frame fields themselves
// are read with bigEndian.
std::uint32_t nativeWord(const unsigned char* p, bool big) {
  return big ? bigEndian(p)
             : (std::uint32_t{p[3]} << 24) | (std::uint32_t{p[2]} << 16) | (std::uint32_t{p[1]} << 8) |
                   std::uint32_t{p[0]};
}

// SQLite's journal checksum: running over pairs of 32-bit words in the order the magic names.
struct Checksum {
  std::uint32_t s0 = 0, s1 = 0;
  // Each sum feeds the other, so the order of the two steps matters: from zero, the words 1 and 2
  // give s0 = 1 and s1 = 2 + 1 = 3. Unsigned wrap-around is part of the sum. A tail shorter than 8
  // bytes is skipped, so callers pass multiples of 8.
  void add(const unsigned char* data, std::size_t bytes, bool big) {
    for (std::size_t i = 0; i + 8 <= bytes; i += 8) {
      s0 += nativeWord(data + i, big) + s1;
      s1 += nativeWord(data + i + 4, big) + s0;
    }
  }
};

std::string readAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

bool allZero(const std::string& bytes) { return bytes.find_first_not_of('\0') == std::string::npos; }

}  // namespace

WalCheck inspectWal(const fs::path& wal) {
  std::error_code ec;
  if (!fs::is_regular_file(wal, ec)) return {};
  std::string bytes = readAll(wal);
  // Empty, or zeroed by a journal reset: nothing is in it.
  if (bytes.size() < kHeaderBytes || allZero(bytes.substr(0, kHeaderBytes))) return {};
  auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
  std::uint32_t magic = bigEndian(data);
  if (magic != kMagicLittle && magic != kMagicBig) return {true, "its header is not a journal's"};
  bool big = magic == kMagicBig;
  std::uint32_t pageSize = bigEndian(data + 8);
  if (pageSize < 512 || pageSize > 65536 || (pageSize & (pageSize - 1)) != 0)
    return {true, "its header names no valid page size"};
  Checksum sum;
  // The sum over the first 24 header bytes is checked here and then seeds the first frame's
  // checksum.
  sum.add(data, 24, big);
  if (sum.s0 != bigEndian(data + 24) || sum.s1 != bigEndian(data + 28)) return {true, "its header fails its checksum"};
  std::uint32_t salt1 = bigEndian(data + 16), salt2 = bigEndian(data + 20);

  const std::size_t frameBytes = kFrameHeaderBytes + pageSize;
  // The division drops a half-written last frame: with 4096-byte pages a frame takes 4120 bytes,
  // so a 10000-byte journal counts 2.
  std::size_t frames = (bytes.size() - kHeaderBytes) / frameBytes;
  for (std::size_t i = 0; i < frames; ++i) {
    const unsigned char* frame = data + kHeaderBytes + i * frameBytes;
    bool current = bigEndian(frame + 8) == salt1 && bigEndian(frame + 12) == salt2;
    if (!current) return {};  // frames of an earlier journal: SQLite stops here, as it should
    Checksum next = sum;
    // Only the page number, the commit size and the page itself are summed; the salts and stored
    // sums between them are not.
    next.add(frame, 8, big);
    next.add(frame + kFrameHeaderBytes, pageSize, big);
    if (next.s0 == bigEndian(frame + 16) && next.s1 == bigEndian(frame + 20)) {
      sum = next;
      continue;
    }
    // SQLite drops this frame and every one after it. Only when this journal goes on past it
    // were committed changes lost.
    for (std::size_t j = i + 1; j < frames; ++j) {
      // Past a bad frame the chain is broken and later checksums cannot be tested, so matching
      // salts alone tie a frame to this journal.
      const unsigned char* later = data + kHeaderBytes + j * frameBytes;
      if (bigEndian(later + 8) == salt1 && bigEndian(later + 12) == salt2)
        return {true, "frame " + std::to_string(i + 1) + " of " + std::to_string(frames) + " fails its checksum"};
    }
    return {};
  }
  return {};
}

bool applyWal(std::string& database, const std::string& wal) {
  auto markWithoutJournal = [&] {
    // Bytes 18 and 19 say which journal the file uses; 1 is the rollback journal, which a store
    // held in memory reads without looking for files beside it.
    if (database.size() >= 20) database[18] = database[19] = 1;
  };
  if (wal.size() < kHeaderBytes || allZero(wal.substr(0, kHeaderBytes))) {
    markWithoutJournal();
    return true;
  }
  auto* data = reinterpret_cast<const unsigned char*>(wal.data());
  std::uint32_t magic = bigEndian(data);
  if (magic != kMagicLittle && magic != kMagicBig) return false;
  bool big = magic == kMagicBig;
  std::uint32_t pageSize = bigEndian(data + 8);
  if (pageSize < 512 || pageSize > 65536 || (pageSize & (pageSize - 1)) != 0) return false;
  Checksum sum;
  sum.add(data, 24, big);
  if (sum.s0 != bigEndian(data + 24) || sum.s1 != bigEndian(data + 28)) return false;
  std::uint32_t salt1 = bigEndian(data + 16), salt2 = bigEndian(data + 20);
  const std::size_t frameBytes = kFrameHeaderBytes + pageSize;
  std::size_t frames = (wal.size() - kHeaderBytes) / frameBytes;
  std::size_t applied = 0;  // frames up to the last commit seen
  for (std::size_t i = 0; i < frames; ++i) {
    const unsigned char* frame = data + kHeaderBytes + i * frameBytes;
    if (bigEndian(frame + 8) != salt1 || bigEndian(frame + 12) != salt2) break;
    sum.add(frame, 8, big);
    sum.add(frame + kFrameHeaderBytes, pageSize, big);
    if (sum.s0 != bigEndian(frame + 16) || sum.s1 != bigEndian(frame + 20)) break;
    std::uint32_t commitPages = bigEndian(frame + 4);
    if (commitPages == 0) continue;
    // Frames wait until a commit frame vouches for them: with commits at i = 1 and i = 4, the
    // first copies frames 0 to 1 and the second 2 to 4. Frames after the last commit are never
    // copied, and a page written twice ends with its later content.
    for (std::size_t j = applied; j <= i; ++j) {
      const unsigned char* f = data + kHeaderBytes + j * frameBytes;
      std::size_t page = bigEndian(f);
      if (page == 0) return false;
      std::size_t at = (page - 1) * pageSize;
      if (database.size() < at + pageSize) database.resize(at + pageSize, '\0');
      database.replace(at, pageSize, reinterpret_cast<const char*>(f + kFrameHeaderBytes), pageSize);
    }
    // The commit frame names the database's size in pages, so the image may shrink here as well as
    // grow.
    database.resize(std::size_t{commitPages} * pageSize, '\0');
    applied = i + 1;
  }
  // Comes after the replay, since a journal copy of page 1 would overwrite bytes 18 and 19.
  markWithoutJournal();
  return true;
}

fs::path keepDamagedWal(const fs::path& wal, std::string& error) {
  std::string bytes = readAll(wal);
  std::string prefix = wal.filename().string() + ".damaged-";
  std::error_code ec;
  for (auto& entry : fs::directory_iterator(wal.parent_path(), ec)) {
    std::string name = entry.path().filename().string();
    if (name.starts_with(prefix) && entry.file_size(ec) == bytes.size() && readAll(entry.path()) == bytes)
      return entry.path();
  }
  fs::path base = fs::path(wal.native() + ".damaged-" + utcStamp());
  fs::path target = base;
  for (int n = 2; fs::exists(target, ec); ++n) target = fs::path(base.native() + "-" + std::to_string(n));
  // With no copy option set, a target that appeared since the check above is an error and is not
  // overwritten.
  fs::copy_file(wal, target, fs::copy_options::none, ec);
  if (!ec) return target;
  error = "cannot copy " + wal.string() + " to " + target.string() + ": " + ec.message();
  return {};
}

}  // namespace engine
