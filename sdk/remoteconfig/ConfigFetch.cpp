/*
 * Turns an address into a JSON object, or into a message saying why there is none, and keeps a
 * copy of a document on disk. fetchDocument picks the reader by the address's prefix, and the file
 * and http readers both end in parse, so a document meets the same checks wherever it came from.
 * The functions share no state between calls; all they learn goes back in the return value or in
 * problem.
 */
#include "sdk/remoteconfig/ConfigFetch.h"

#include <fstream>
#include <system_error>

#include "engine/core/BoundedFile.h"
#include "engine/core/OutsideJson.h"

namespace sdk {

using json = nlohmann::json;

namespace {

// A configuration is a few hundred bytes; anything near this is not one.
constexpr std::size_t kMaxDocumentBytes = 1u << 20;

// ok is set last, so an early return hands back a failed result with its message.
FetchResult parse(const std::string& text, const std::string& address) {
  FetchResult r;
  std::string why;
  std::optional<json> document = engine::parseOutsideJson(text, why, kMaxDocumentBytes);
  if (!document) {
    r.message = "the document from '" + address + "' is not valid JSON (" + why + ")";
    return r;
  }
  r.document = std::move(*document);
  if (!r.document.is_object()) {
    r.message = "the document from '" + address + "' is not a JSON object";
    // Puts back null, so a failed result does not carry, say, the array that was just refused.
    r.document = json();
    return r;
  }
  r.ok = true;
  return r;
}

FetchResult fetchFile(const std::filesystem::path& path, const std::string& address) {
  std::string error;
  std::optional<std::string> text = engine::readBoundedFile(path, kMaxDocumentBytes, error);
  if (!text) {
    FetchResult r;
    r.message = "'" + path.string() + "' " + error;
    return r;
  }
  return parse(*text, address);
}

FetchResult fetchHttp(const std::string& address, const HttpLimits& limits, const std::atomic<bool>* cancel) {
  FetchResult r;
  std::string rest = address.substr(7);  // after "http://"
  // "host:8080/a.json" splits into authority "host:8080" and path "/a.json". Without a slash the
  // whole rest is the authority and the path becomes "/".
  size_t slash = rest.find('/');
  std::string authority = rest.substr(0, slash);
  std::string path = slash == std::string::npos ? "/" : rest.substr(slash);
  std::string host = authority;
  std::string port = "80";
  // A bracketed IPv6 host comes first, because its own colons would pass for the port separator:
  // "[::1]:8080" gives host "::1" and port "8080".
  if (!authority.empty() && authority.front() == '[') {
    size_t close = authority.find(']');
    host = authority.substr(1, close == std::string::npos ? std::string::npos : close - 1);
    if (close != std::string::npos && close + 1 < authority.size() && authority[close + 1] == ':')
      port = authority.substr(close + 2);
  } else if (size_t colon = authority.rfind(':'); colon != std::string::npos) {
    host = authority.substr(0, colon);
    port = authority.substr(colon + 1);
  }
  if (host.empty()) {
    r.message = "no host in '" + address + "'";
    return r;
  }
  bool portOk = !port.empty() && port.size() <= 5 && port.find_first_not_of("0123456789") == std::string::npos;
  if (!portOk) {
    r.message = "no valid port in '" + address + "'";
    return r;
  }
  HttpAnswer answer = httpGet(host, port, path, limits, cancel);
  // Tested before complete, since an oversized answer is incomplete as well and would otherwise be
  // reported as no answer.
  if (answer.bodyTooLarge) {
    r.message = "the document from '" + address + "' is larger than " + std::to_string(limits.maxBodyBytes) +
                " bytes and was not read";
    return r;
  }
  if (!answer.complete) {
    r.message = "no answer from '" + address + "' (" + answer.error + ")";
    return r;
  }
  // Redirects are not followed: a 301 ends here as a failure like a 404.
  if (answer.status != 200) {
    r.message = "'" + address + "' answered HTTP " + std::to_string(answer.status);
    return r;
  }
  return parse(answer.body, address);
}

}  // namespace

FetchResult fetchDocument(const std::string& address, const HttpLimits& limits, const std::atomic<bool>* cancel) {
  if (address.empty()) return {false, {}, "no remote configuration address is set"};
  // Must come before the last line, which would take "offline:" for a file name.
  if (address == kOfflineAddress) return {false, {}, "the device is offline"};
  if (address.starts_with("https://"))
    return {false, {}, "'" + address + "' needs https, which this build does not support"};
  if (address.starts_with("http://")) return fetchHttp(address, limits, cancel);
  if (address.starts_with("file://")) return fetchFile(address.substr(7), address);
  if (address.starts_with("file:")) return fetchFile(address.substr(5), address);
  return fetchFile(address, address);
}

std::string writeCache(const std::filesystem::path& file, const json& document) {
  if (file.empty()) return {};
  std::error_code ec;
  // A failure here is not reported by itself; it shows when the file below cannot be opened.
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
  std::filesystem::path aside = file;
  // The side file sits in the same directory, so the rename stays within one file system.
  aside += ".part";
  {
    std::ofstream out(aside, std::ios::binary | std::ios::trunc);
    out << document.dump(2) << '\n';
    // Brings out buffered write errors before the stream is tested; the block then closes the file
    // ahead of the rename.
    out.flush();
    if (!out) return "cannot keep the configuration in '" + file.string() + "' (writing failed)";
  }
  std::filesystem::rename(aside, file, ec);
  if (ec) {
    std::filesystem::remove(aside, ec);
    return "cannot keep the configuration in '" + file.string() + "' (" + ec.message() + ")";
  }
  return {};
}

std::optional<json> readCache(const std::filesystem::path& file, std::string& problem) {
  problem.clear();
  std::error_code ec;
  // A missing file is the normal first run and sets no problem. symlink_status does not follow
  // links, so a dangling link counts as present and goes on to the read.
  if (file.empty() || !std::filesystem::exists(std::filesystem::symlink_status(file, ec))) return std::nullopt;
  std::string why;
  std::optional<std::string> text = engine::readBoundedFile(file, kMaxDocumentBytes, why);
  std::optional<json> doc;
  // doc stays empty when the read failed, so the one test below covers unreadable, malformed and
  // non-object content.
  if (text) doc = engine::parseOutsideJson(*text, why, kMaxDocumentBytes);
  if (!doc || !doc->is_object()) {
    problem = "the configuration kept in '" + file.string() + "' is unreadable and was ignored";
    return std::nullopt;
  }
  return doc;
}

}  // namespace sdk
