/*
 * Reads a JSON object from a file or an HTTP server and keeps a copy on disk, turning trouble into
 * message text. fetchDocument() picks the reader by the address's prefix, and both readers pass
 * what they got to parse(), which accepts only an object. writeCache() and readCache() store and
 * recover the last document. No state is kept between calls; each works from its arguments alone.
 */
#include "sdk/remoteconfig/ConfigFetch.h"

#include <fstream>
#include <sstream>
#include <system_error>

#include <httplib.h>

#include "engine/core/OutsideJson.h"

namespace sdk {

using json = nlohmann::json;

namespace {

// Short enough that a missing server never holds up a launch for long.
constexpr int kConnectTimeoutSeconds = 3;
constexpr int kReadTimeoutSeconds = 5;
// A configuration is a few hundred bytes; anything near this is not one.
constexpr std::size_t kMaxDocumentBytes = 1u << 20;

FetchResult parse(const std::string& text, const std::string& address) {
  FetchResult r;
  std::string why;
  std::optional<json> document = engine::parseOutsideJson(text, why, kMaxDocumentBytes);
  if (!document) {
    r.message = "the document from '" + address + "' is not valid JSON (" + why + ")";
    return r;
  }
  r.document = std::move(*document);
  // A list or a bare number is valid JSON but has no keys to look up. The document is emptied
  // again so that a failed result carries none.
  if (!r.document.is_object()) {
    r.message = "the document from '" + address + "' is not a JSON object";
    r.document = json();
    return r;
  }
  r.ok = true;
  return r;
}

FetchResult fetchFile(const std::filesystem::path& path, const std::string& address) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    FetchResult r;
    r.message = "cannot read '" + path.string() + "'";
    return r;
  }
  // Checked before reading so that a huge file is not pulled into memory. If the size cannot be
  // determined, ec is set, the check is skipped and the limit is left to parse().
  std::error_code ec;
  auto size = std::filesystem::file_size(path, ec);
  if (!ec && size > kMaxDocumentBytes) {
    FetchResult r;
    r.message = "'" + path.string() + "' is larger than " + std::to_string(kMaxDocumentBytes) +
                " bytes and was not read";
    return r;
  }
  std::stringstream text;
  text << in.rdbuf();
  return parse(text.str(), address);
}

FetchResult fetchHttp(const std::string& address) {
  FetchResult r;
  std::string rest = address.substr(7);  // after "http://"
  // With rest as "host:8080/a/b", host becomes "host:8080" and path "/a/b". Without a slash,
  // substr(0, npos) takes the whole of rest as host and path is "/".
  size_t slash = rest.find('/');
  std::string host = rest.substr(0, slash);
  std::string path = slash == std::string::npos ? "/" : rest.substr(slash);
  if (host.empty()) {
    r.message = "no host in '" + address + "'";
    return r;
  }
  httplib::Client client("http://" + host);
  client.set_connection_timeout(kConnectTimeoutSeconds, 0);
  client.set_read_timeout(kReadTimeoutSeconds, 0);
  // The body is collected by hand so that a server sending without end is cut off at the limit
  // instead of filling memory.
  std::string body;
  bool tooLarge = false;
  auto res = client.Get(path, [&](const char* data, size_t length) {
    // Tested before appending, so body never exceeds the limit: 1048576 bytes pass, one more does
    // not. Returning false makes the library cancel the transfer.
    if (body.size() + length > kMaxDocumentBytes) {
      tooLarge = true;
      return false;
    }
    body.append(data, length);
    return true;
  });
  // This comes before the test of res because a cancelled transfer also ends as an error, and "no
  // answer" would hide the real reason.
  if (tooLarge) {
    r.message = "the document from '" + address + "' is larger than " +
                std::to_string(kMaxDocumentBytes) + " bytes and was not read";
    return r;
  }
  if (!res) {
    r.message = "no answer from '" + address + "' (" + httplib::to_string(res.error()) + ")";
    return r;
  }
  // res is set for any answer the server gives, error pages included, so the status decides
  // whether the body is a document.
  if (res->status != 200) {
    r.message = "'" + address + "' answered HTTP " + std::to_string(res->status);
    return r;
  }
  return parse(body, address);
}

}  // namespace

FetchResult fetchDocument(const std::string& address) {
  if (address.empty()) return {false, {}, "no remote configuration address is set"};
  if (address == kOfflineAddress) return {false, {}, "the device is offline"};
  if (address.starts_with("https://"))
    return {false, {}, "'" + address + "' needs https, which this build does not support"};
  if (address.starts_with("http://")) return fetchHttp(address);
  if (address.starts_with("file://")) return fetchFile(address.substr(7), address);
  if (address.starts_with("file:")) return fetchFile(address.substr(5), address);
  return fetchFile(address, address);
}

std::string writeCache(const std::filesystem::path& file, const json& document) {
  if (file.empty()) return {};
  std::error_code ec;
  // An error here needs no check of its own: without the directory, the file below cannot be
  // opened and the write is reported as failed.
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
  std::filesystem::path aside = file;
  aside += ".part";
  {
    // The scope closes the stream before the rename. Flushing inside it brings a full disk to
    // light while the old cache file is still untouched.
    std::ofstream out(aside, std::ios::binary | std::ios::trunc);
    out << document.dump(2) << '\n';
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
  if (file.empty() || !std::filesystem::exists(file, ec)) return std::nullopt;
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  if (in) text << in.rdbuf();
  std::string why;
  std::optional<json> doc = engine::parseOutsideJson(text.str(), why, kMaxDocumentBytes);
  // A file that exists but cannot be opened, parsed or used as an object sets problem. A missing
  // file returned earlier with problem empty, so the caller can tell a first run from a damaged
  // cache.
  if (!in || !doc || !doc->is_object()) {
    problem = "the configuration kept in '" + file.string() + "' is unreadable and was ignored";
    return std::nullopt;
  }
  return doc;
}

}  // namespace sdk
