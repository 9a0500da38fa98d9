/*
 * Decides which addresses may be handed to another program, writes local paths as file addresses,
 * and starts the program that opens them. openAddressWith runs isOpenableAddress before it starts
 * anything; that check picks a rule by scheme, looking at the disk for a file address and at the
 * field names for a mail address. fileAddress escapes a path in the form isLocalPage decodes
 * again, so the two must stay in step. No state is kept between calls.
 */
#include "engine/platform/AddressOpener.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cctype>
#include <cstring>
#include <thread>

// POSIX leaves this declaration to the program. posix_spawnp takes the child's environment
// explicitly, and passing this one lets the opener see the same variables as the app.
extern char** environ;

namespace engine {

namespace {

// A page is a web page the browser shows, never a program or a document another handler runs.
bool isLocalPage(std::string_view encoded) {
  std::string path;
  for (size_t i = 0; i < encoded.size(); ++i) {
    // A '%' without two hex digits after it is kept as a plain character, so a cut-off "%4" at the
    // end stays "%4" and stoi never sees text it would throw on.
    if (encoded[i] == '%' && i + 2 < encoded.size() && std::isxdigit(static_cast<unsigned char>(encoded[i + 1])) &&
        std::isxdigit(static_cast<unsigned char>(encoded[i + 2]))) {
      path += static_cast<char>(std::stoi(std::string(encoded.substr(i + 1, 2)), nullptr, 16));
      i += 2;
    } else {
      path += encoded[i];
    }
  }
  // The system ends a path at the first NUL, while extension() looks at the whole string:
  // "/a/x.bin%00.html" would pass as a page but name "/a/x.bin".
  if (path.find('\0') != std::string::npos) return false;
  const std::filesystem::path file(path);
  auto isPageName = [](const std::filesystem::path& p) {
    const std::string extension = p.extension().string();
    return extension == ".html" || extension == ".htm";
  };
  if (!file.is_absolute() || !isPageName(file)) return false;
  // What the browser is handed is what the name leads to: a link named like a page that leads
  // to another kind of file is no page.
  std::error_code error;
  // canonical follows every link and fails when the file does not exist, so a missing page is
  // refused through error.
  const std::filesystem::path target = std::filesystem::canonical(file, error);
  return !error && isPageName(target) && std::filesystem::is_regular_file(target, error);
}

// Decodes before lowering the case, so a field name matches however it was written: "S%75bject"
// becomes "subject".
std::string lowerDecoded(std::string_view text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 2 < text.size() && std::isxdigit(static_cast<unsigned char>(text[i + 1])) &&
        std::isxdigit(static_cast<unsigned char>(text[i + 2]))) {
      out += static_cast<char>(std::tolower(std::stoi(std::string(text.substr(i + 1, 2)), nullptr, 16)));
      i += 2;
    } else {
      out += static_cast<char>(std::tolower(static_cast<unsigned char>(text[i])));
    }
  }
  return out;
}

// A mail address may carry what a mail program fills in for the user to see and send; fields
// that make it take files from the disk ("attach", "attachment") or anything else are refused.
bool isPlainMailAddress(std::string_view url) {
  size_t query = url.find('?');
  if (query == std::string_view::npos) return true;
  std::string_view rest = url.substr(query + 1);
  while (!rest.empty()) {
    size_t amp = rest.find('&');
    std::string_view field = rest.substr(0, amp);
    std::string name = lowerDecoded(field.substr(0, field.find('=')));
    // This is a list of what is allowed, so an unknown field refuses the whole address: in
    // "?Subject=Hi&attach=x" the first name passes and the second returns false. Empty names, as
    // in "?&&", are ignored.
    if (!name.empty() && name != "subject" && name != "body" && name != "cc" && name != "bcc" && name != "to")
      return false;
    // After the last field amp is npos, and npos + 1 wraps to 0; without this break the same field
    // would be read forever.
    if (amp == std::string_view::npos) break;
    rest = rest.substr(amp + 1);
  }
  return true;
}

bool startsWith(std::string_view s, std::string_view prefix) {
  if (s.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
  return true;
}

// Owns the spawn actions so that each return path of openAddressWith releases them. Copying is
// deleted because two owners would destroy the same actions twice.
class SpawnFileActions {
 public:
  SpawnFileActions() { ok_ = posix_spawn_file_actions_init(&actions_) == 0; }
  ~SpawnFileActions() {
    // Actions whose init failed must not be destroyed.
    if (ok_) posix_spawn_file_actions_destroy(&actions_);
  }
  SpawnFileActions(const SpawnFileActions&) = delete;
  SpawnFileActions& operator=(const SpawnFileActions&) = delete;

  /// Points the child's standard streams at /dev/null: openers chatter on them.
  bool silence() {
    if (!ok_) return false;
    // These opens are recorded here and carried out in the child, so the app's own streams 0, 1
    // and 2 stay as they are.
    return posix_spawn_file_actions_addopen(&actions_, 0, "/dev/null", O_RDONLY, 0) == 0 &&
           posix_spawn_file_actions_addopen(&actions_, 1, "/dev/null", O_WRONLY, 0) == 0 &&
           posix_spawn_file_actions_addopen(&actions_, 2, "/dev/null", O_WRONLY, 0) == 0;
  }
  const posix_spawn_file_actions_t* get() const { return &actions_; }

 private:
  posix_spawn_file_actions_t actions_{};
  bool ok_ = false;
};

// Takes the raw status from waitpid, which packs exit code and signal together; the macros must
// pick the case before a value is read.
std::string exitText(int status) {
  if (WIFEXITED(status)) return "exited with " + std::to_string(WEXITSTATUS(status));
  if (WIFSIGNALED(status)) return "was killed by signal " + std::to_string(WTERMSIG(status));
  return "ended abnormally";
}

}  // namespace

bool isOpenableAddress(std::string_view url) {
  // Runs before the scheme is looked at, so a raw newline or tab refuses every kind of address.
  for (char c : url)
    if (std::iscntrl(static_cast<unsigned char>(c))) return false;
  if (startsWith(url, "file://")) return isLocalPage(url.substr(7));
  if (startsWith(url, "mailto:")) return isPlainMailAddress(url);
  return startsWith(url, "https://") || startsWith(url, "http://");
}

std::string fileAddress(const std::filesystem::path& page) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out = "file://";
  // lexically_normal removes "." and ".." steps by text alone; links are left for isLocalPage to
  // follow. The loop variable is unsigned so that c >> 4 stays within 0 to 15 for bytes above 127.
  for (unsigned char c : std::filesystem::absolute(page).lexically_normal().string()) {
    if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
      out += static_cast<char>(c);
    } else {
      // A space (0x20) becomes "%20". '%' is escaped as well, to "%25", so decoding gives back the
      // exact path.
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

bool openAddressWith(const std::string& program, const std::string& url, std::string& error, bool waitForExit) {
  if (!isOpenableAddress(url)) {
    error =
        "refused to open '" + url + "': only http, https and mailto addresses and the app's own .html pages are opened";
    return false;
  }
  SpawnFileActions actions;
  if (!actions.silence()) {
    error = "cannot prepare to start " + program;
    return false;
  }
  // argv wants writable char pointers, hence the copies; they must live until posix_spawnp
  // returns.
  std::string programArg = program, urlArg = url;
  char* argv[] = {programArg.data(), urlArg.data(), nullptr};
  pid_t pid = 0;
  int rc = posix_spawnp(&pid, program.c_str(), actions.get(), nullptr, argv, environ);
  if (rc != 0) {
    // posix_spawnp returns the error number instead of setting errno, so rc is what strerror
    // needs.
    error = "cannot start " + program + ": " + std::strerror(rc);
    return false;
  }
  if (!waitForExit) {
    // Openers hand the address on and end quickly; a background wait keeps no zombie around.
    std::thread([pid] {
      int status = 0;
      waitpid(pid, &status, 0);
    }).detach();
    // True here means the program was started; how it ended is known only with waitForExit.
    return true;
  }
  int status = 0;
  if (waitpid(pid, &status, 0) < 0) {
    error = program + " could not be waited for: " + std::strerror(errno);
    return false;
  }
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return true;
  error = program + " " + exitText(status) + " for " + url;
  return false;
}

}  // namespace engine
