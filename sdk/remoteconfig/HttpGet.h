#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <string>

// A plain HTTP/1.1 GET with every resource bounded: the status line and each header line, the
// number of headers and their total size, the body, and the time of the whole exchange (not of
// each receive, so a server trickling a byte now and then is cut off too).
namespace sdk {

struct HttpLimits {
  std::size_t maxLineBytes = 8 * 1024;
  int maxHeaders = 100;
  std::size_t maxHeaderBytes = 64 * 1024;
  std::size_t maxBodyBytes = 1u << 20;
  std::chrono::milliseconds connectTime{3000};
  /// From the start of the look-up to the last byte of the body.
  std::chrono::milliseconds wholeTime{10000};
};

struct HttpAnswer {
  /// False when no whole answer arrived; error says why.
  bool complete = false;
  int status = 0;
  std::string body;
  std::string error;
  /// Set when the answer ended because the body passed maxBodyBytes.
  bool bodyTooLarge = false;
};

/// GET http://host:port/path. Never throws. Gives up as soon as cancel turns true (looked at
/// least every 50 ms).
HttpAnswer httpGet(const std::string& host, const std::string& port, const std::string& path, const HttpLimits& limits,
                   const std::atomic<bool>* cancel = nullptr);

}  // namespace sdk
