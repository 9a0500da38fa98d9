// A mutation driver for machines without libFuzzer: starts from seed files, stacks a few random
// edits (bytes, JSON tokens, extreme numbers, deep nesting, splices of two seeds) and runs the
// target on each result until the time or run budget is spent. On a fault it writes the input
// that caused it before the process dies, so it can become a regression case.
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "fuzz/FuzzDriver.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::string;

constexpr std::size_t kMaxInput = 256 * 1024;

// What the fault handler writes: set before every run, read only when a signal arrives.
char crashPath[4096] = "crash-input";
const char* currentData = nullptr;
std::size_t currentSize = 0;

extern "C" void onFault(int sig) {
  int fd = ::open(crashPath, O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd >= 0) {
    std::size_t done = 0;
    while (done < currentSize) {
      ssize_t n = ::write(fd, currentData + done, currentSize - done);
      if (n <= 0) break;
      done += static_cast<std::size_t>(n);
    }
    ::close(fd);
  }
  static const char note[] = "fuzz: fault; the input is in ";
  (void)!::write(2, note, sizeof note - 1);
  (void)!::write(2, crashPath, std::strlen(crashPath));
  (void)!::write(2, "\n", 1);
  signal(sig, SIG_DFL);
  raise(sig);
}

void run(const Bytes& input) {
  currentData = input.data();
  currentSize = input.size();
  LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(input.data()), input.size());
}

Bytes readAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

void addSeeds(const fs::path& from, std::vector<Bytes>& seeds) {
  std::error_code ec;
  if (fs::is_regular_file(from, ec)) {
    Bytes bytes = readAll(from);
    if (bytes.size() <= kMaxInput) seeds.push_back(std::move(bytes));
    return;
  }
  if (!fs::is_directory(from, ec)) return;
  std::vector<fs::path> files;
  for (auto& entry : fs::recursive_directory_iterator(from, ec))
    if (entry.is_regular_file()) files.push_back(entry.path());
  std::sort(files.begin(), files.end());  // the same seeds in the same order every run
  for (auto& file : files) addSeeds(file, seeds);
}

const char* const kTokens[] = {
    "{", "}", "[", "]", ",", ":", "\"", "\\", "null", "true", "false", "\"\"", "{}", "[]",
    "1e999", "-1e999", "1e308", "-0", "0.5", "2147483647", "2147483648", "-2147483649",
    "4294967297", "9223372036854775808", "\"\\u0000\"", "\"id\"", "\"parent\"", "\"prefab\"",
    "\"components\"", "\"fields\"", "\"type\"", "\"position\"", "\"objects\"", "=", "\n", " ",
    "../", "\xff\xfe", "\xc3\x28",
};

class Mutator {
 public:
  explicit Mutator(std::uint64_t seed) : random_(seed) {}

  Bytes mutate(const std::vector<Bytes>& seeds) {
    Bytes data = pick(seeds);
    int edits = 1 + static_cast<int>(below(6));
    for (int i = 0; i < edits; ++i) edit(data, seeds);
    if (data.size() > kMaxInput) data.resize(kMaxInput);
    return data;
  }

 private:
  std::size_t below(std::size_t n) { return n == 0 ? 0 : random_() % n; }
  const Bytes& pick(const std::vector<Bytes>& seeds) { return seeds[below(seeds.size())]; }
  std::size_t at(const Bytes& data) { return below(data.size() + 1); }

  void edit(Bytes& data, const std::vector<Bytes>& seeds) {
    switch (below(9)) {
      case 0:  // flip a bit
        if (!data.empty()) data[below(data.size())] ^= static_cast<char>(1u << below(8));
        break;
      case 1:  // any byte
        if (!data.empty()) data[below(data.size())] = static_cast<char>(below(256));
        break;
      case 2: {  // cut a range
        std::size_t from = at(data);
        data.erase(from, below(std::min<std::size_t>(64, data.size() - from + 1)));
        break;
      }
      case 3: {  // repeat a range
        std::size_t from = at(data);
        std::size_t length = below(std::min<std::size_t>(256, data.size() - from + 1));
        data.insert(at(data), data.substr(from, length));
        break;
      }
      case 4:  // a token of the formats read
        data.insert(at(data), kTokens[below(std::size(kTokens))]);
        break;
      case 5: {  // a number swapped for an extreme one
        std::size_t digit = data.find_first_of("0123456789", at(data));
        if (digit == Bytes::npos) break;
        std::size_t end = data.find_first_not_of("0123456789.eE+-", digit);
        data.replace(digit, (end == Bytes::npos ? data.size() : end) - digit,
                     kTokens[14 + below(9)]);
        break;
      }
      case 6: {  // deep nesting
        std::size_t depth = 1 + below(below(2) ? 100 : 5000);
        std::size_t where = at(data);
        data.insert(where, Bytes(depth, below(2) ? '[' : '{'));
        break;
      }
      case 7: {  // the tail of another seed
        const Bytes& other = pick(seeds);
        data = data.substr(0, at(data)) + other.substr(below(other.size() + 1));
        break;
      }
      case 8:  // cut short
        data.resize(at(data));
        break;
    }
  }

  std::mt19937_64 random_;
};

int usage() {
  std::fprintf(stderr,
               "usage: fuzz_TARGET [--seconds S] [--runs N] [--seed N] [--crashes DIR] SEED...\n"
               "  runs TARGET on every SEED file (or every file under a SEED folder), then on\n"
               "  mutations of them until S seconds (default 5, or $SC_FUZZ_SECONDS) or N runs\n"
               "  have passed\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  double seconds = 5;
  long runs = -1;
  std::uint64_t seed = 1;
  fs::path crashes = ".";
  std::vector<Bytes> seeds;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    bool hasValue = i + 1 < argc;
    if (arg == "--seconds" && hasValue) seconds = std::atof(argv[++i]);
    else if (arg == "--runs" && hasValue) runs = std::atol(argv[++i]);
    else if (arg == "--seed" && hasValue) seed = std::strtoull(argv[++i], nullptr, 10);
    else if (arg == "--crashes" && hasValue) crashes = argv[++i];
    else if (arg.starts_with("--")) return usage();
    else addSeeds(arg, seeds);
  }
  // The long run sets this for every target at once (scripts/fuzz.sh).
  if (const char* longer = std::getenv("SC_FUZZ_SECONDS")) seconds = std::atof(longer);
  if (seeds.empty()) seeds.push_back({});
  std::string name = fs::path(argv[0]).filename().string();
  std::snprintf(crashPath, sizeof crashPath, "%s", (crashes / ("crash-" + name)).c_str());
  for (int sig : {SIGSEGV, SIGABRT, SIGFPE, SIGBUS, SIGILL}) signal(sig, onFault);
  // Targets report bad input in the log; echoing a line per run would drown the summary.
  engine::Debug::setEcho(false, false);

  auto start = std::chrono::steady_clock::now();
  long done = 0;
  for (const Bytes& s : seeds) {
    run(s);
    ++done;
  }
  Mutator mutator(seed);
  auto elapsed = [&] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(); };
  while ((runs < 0 || done < runs) && elapsed() < seconds) {
    run(mutator.mutate(seeds));
    ++done;
  }
  std::printf("%s: %ld runs in %.1f s from %zu seeds, no faults\n", name.c_str(), done, elapsed(),
              seeds.size());
  return 0;
}
