/*
 * Loads a whole file into a string under a byte limit, or yields a phrase saying why it would not.
 * The reader opens first and then judges the open descriptor, so type, size and bytes all belong
 * to the same file; the separate check by name opens nothing. Both word their refusals through the
 * same small helpers.
 */
#include "engine/core/BoundedFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine {
namespace {

std::string kindOf(mode_t mode) {
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISCHR(mode)) return "a character device";
  if (S_ISBLK(mode)) return "a block device";
  if (S_ISSOCK(mode)) return "a socket";
  return "not a plain file";
}

std::string notRegular(mode_t mode) { return "is not a regular file (" + kindOf(mode) + ")"; }

std::string cannotRead(int code) {
  if (code == ENOENT) return "cannot be read";
  return std::string("cannot be read (") + std::strerror(code) + ")";
}

std::string tooLarge(std::size_t maxBytes) {
  return "is larger than " + std::to_string(maxBytes) + " bytes and was not read";
}

// Closes the descriptor on every return path of the reader. Copying is deleted because two owners
// would close the same number twice. A negative value, from a failed open, is left alone.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

}  // namespace

std::string regularFileProblem(const std::filesystem::path& file) {
  struct stat info {};
  if (::stat(file.c_str(), &info) != 0) return cannotRead(errno);
  if (!S_ISREG(info.st_mode)) return notRegular(info.st_mode);
  return {};
}

std::optional<std::string> readBoundedFile(const std::filesystem::path& file, std::size_t maxBytes,
                                           std::string& error) {
  // O_NONBLOCK: opening a FIFO with no writer would otherwise wait for one for ever. The type is
  // checked on what was opened, so a name swapped between a look and the open changes nothing.
  Descriptor fd(::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
  if (fd.get() < 0) {
    error = cannotRead(errno);
    return std::nullopt;
  }
  struct stat info {};
  if (::fstat(fd.get(), &info) != 0) {
    error = cannotRead(errno);
    return std::nullopt;
  }
  if (!S_ISREG(info.st_mode)) {
    error = notRegular(info.st_mode);
    return std::nullopt;
  }
  // Runs before the resize below, so a huge file never causes a huge allocation. A size equal to
  // maxBytes passes.
  if (info.st_size < 0 || static_cast<unsigned long long>(info.st_size) > maxBytes) {
    error = tooLarge(maxBytes);
    return std::nullopt;
  }
  std::string text;
  text.resize(static_cast<std::size_t>(info.st_size));
  std::size_t got = 0;
  // One byte past the limit tells a file that grew while being read from one that ended there.
  char extra[4096];
  for (;;) {
    // Fills the presized text first, then spills into extra. With a reported size of 10 and a
    // limit of 12, a file grown to 13 puts 10 bytes in text and 3 in extra, and 10 + 3 > 12
    // refuses it.
    char* into = got < text.size() ? text.data() + got : extra;
    std::size_t room = got < text.size() ? text.size() - got : sizeof extra;
    ssize_t n = ::read(fd.get(), into, room);
    if (n < 0) {
      if (errno == EINTR) continue;
      error = cannotRead(errno);
      return std::nullopt;
    }
    // Only a zero-byte read proves the end, so one more read follows even when text is full.
    if (n == 0) break;
    if (into == extra) {
      if (got + static_cast<std::size_t>(n) > maxBytes) {
        error = tooLarge(maxBytes);
        return std::nullopt;
      }
      text.append(extra, static_cast<std::size_t>(n));
    }
    got += static_cast<std::size_t>(n);
  }
  // Drops the zero-filled tail if the file shrank: 10 bytes expected but 6 read gives 6.
  text.resize(got);
  return text;
}

}  // namespace engine
