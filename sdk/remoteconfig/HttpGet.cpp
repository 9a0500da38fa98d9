/*
 * Performs one GET over a non-blocking POSIX socket. httpGet sets a single deadline before the
 * look-up and passes it to every wait, so the stages share one time budget instead of each getting
 * its own. Each socket step goes through waitFor, which also watches cancel. Received bytes go to
 * an HttpAnswerReader, which decides when the answer is whole.
 */
#include "sdk/remoteconfig/HttpGet.h"

#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>

#include "sdk/remoteconfig/HttpAnswerReader.h"

namespace sdk {
namespace {

using Clock = std::chrono::steady_clock;

// Owns one descriptor and closes it on destruction, so every early return and continue below
// releases its socket. It moves but does not copy, as two owners would close the same descriptor
// twice.
class Socket {
 public:
  Socket() = default;
  explicit Socket(int fd) : fd_(fd) {}
  ~Socket() {
    if (fd_ >= 0) ::close(fd_);
  }
  Socket(const Socket&) = delete;
  Socket& operator=(const Socket&) = delete;
  Socket(Socket&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
  Socket& operator=(Socket&& other) noexcept {
    // The swap leaves the old descriptor with other, whose destructor closes it.
    std::swap(fd_, other.fd_);
    return *this;
  }
  int get() const { return fd_; }

 private:
  int fd_ = -1;
};

// Waits for events on fd until the deadline, looking at cancel between short naps. 1 when
// ready, 0 on time out or cancel, -1 on error.
int waitFor(int fd, short events, Clock::time_point deadline, const std::atomic<bool>* cancel, std::string& error) {
  for (;;) {
    if (cancel && cancel->load()) {
      error = "the fetch was abandoned";
      return 0;
    }
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    // A rest below one millisecond truncates to 0 and counts as timed out. httpGet compares this
    // exact text, so the two must change together.
    if (left.count() <= 0) {
      error = "timed out";
      return 0;
    }
    pollfd p{fd, events, 0};
    // Naps last at most 50 ms so that cancel is noticed: with 120 ms left the polls last up to 50,
    // 50 and 20.
    int rc = ::poll(&p, 1, static_cast<int>(std::min<long long>(left.count(), 50)));
    // poll also reports errors and hang-ups this way; the caller's next socket call finds out
    // which it was.
    if (rc > 0) return 1;
    if (rc < 0 && errno != EINTR) {
      error = std::strerror(errno);
      return -1;
    }
  }
}

std::optional<Socket> connectTo(const std::string& host, const std::string& port, const HttpLimits& limits,
                                Clock::time_point whole, const std::atomic<bool>* cancel, std::string& error) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  if (int rc = ::getaddrinfo(host.c_str(), port.c_str(), &hints, &found); rc != 0) {
    error = std::string("cannot find ") + host + " (" + gai_strerror(rc) + ")";
    return std::nullopt;
  }
  error = "cannot connect";
  // Addresses are tried in the order the look-up gave them, and error keeps the last reason.
  for (addrinfo* a = found; a; a = a->ai_next) {
    Socket s(::socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC, a->ai_protocol));
    if (s.get() < 0) continue;
    ::fcntl(s.get(), F_SETFL, ::fcntl(s.get(), F_GETFL) | O_NONBLOCK);
    // EINPROGRESS is the usual answer of a non-blocking connect; the outcome is awaited below.
    if (::connect(s.get(), a->ai_addr, a->ai_addrlen) != 0 && errno != EINPROGRESS) {
      error = std::string("cannot connect (") + std::strerror(errno) + ")";
      continue;
    }
    // Each address gets its own connectTime, cut short by the deadline of the whole exchange.
    auto deadline = std::min(whole, Clock::now() + limits.connectTime);
    std::string why;
    if (waitFor(s.get(), POLLOUT, deadline, cancel, why) != 1) {
      error = "cannot connect (" + why + ")";
      if (cancel && cancel->load()) break;
      continue;
    }
    // A socket turns writable when connecting fails too, so SO_ERROR tells which it was.
    int soError = 0;
    socklen_t length = sizeof soError;
    ::getsockopt(s.get(), SOL_SOCKET, SO_ERROR, &soError, &length);
    if (soError != 0) {
      error = std::string("cannot connect (") + std::strerror(soError) + ")";
      continue;
    }
    ::freeaddrinfo(found);
    return std::optional<Socket>(std::move(s));
  }
  ::freeaddrinfo(found);
  return std::nullopt;
}

}  // namespace

HttpAnswer httpGet(const std::string& host, const std::string& port, const std::string& path, const HttpLimits& limits,
                   const std::atomic<bool>* cancel) {
  auto whole = Clock::now() + limits.wholeTime;
  HttpAnswer failed;
  std::optional<Socket> socket = connectTo(host, port, limits, whole, cancel, failed.error);
  if (!socket) return failed;
  int fd = socket->get();
  // An IPv6 host arrives without brackets and needs them back here: "::1" with port 8080 is sent
  // as "[::1]:8080".
  std::string hostHeader = host.find(':') != std::string::npos ? "[" + host + "]" : host;
  std::string request = "GET " + path + " HTTP/1.1\r\nHost: " + hostHeader + ":" + port +
                        "\r\nAccept: application/json\r\nConnection: close\r\n\r\n";
  // send may take just part of the request; after EAGAIN or EINTR sent stays put and the loop
  // waits again.
  for (std::size_t sent = 0; sent < request.size();) {
    if (waitFor(fd, POLLOUT, whole, cancel, failed.error) != 1) {
      failed.error = "cannot send the request (" + failed.error + ")";
      return failed;
    }
    // MSG_NOSIGNAL turns a write to a closed connection into an EPIPE error instead of a signal
    // that would end the process.
    ssize_t n = ::send(fd, request.data() + sent, request.size() - sent, MSG_NOSIGNAL);
    if (n < 0 && errno != EAGAIN && errno != EINTR) {
      failed.error = std::string("cannot send the request (") + std::strerror(errno) + ")";
      return failed;
    }
    if (n > 0) sent += static_cast<std::size_t>(n);
  }
  HttpAnswerReader reader(limits);
  char buffer[16 * 1024];
  for (;;) {
    std::string why;
    if (waitFor(fd, POLLIN, whole, cancel, why) != 1) {
      // The reader is not done at this point, so what arrived so far goes back with complete
      // false.
      HttpAnswer answer = reader.finish();
      if (answer.error.empty())
        answer.error =
            why == "timed out" ? "no whole answer within " + std::to_string(limits.wholeTime.count()) + " ms" : why;
      return answer;
    }
    ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
    if (n < 0) {
      if (errno == EAGAIN || errno == EINTR) continue;
      HttpAnswer answer = reader.finish();
      if (answer.error.empty()) answer.error = std::string("the connection failed (") + std::strerror(errno) + ")";
      return answer;
    }
    if (n == 0) {
      // A close may be the proper end of the body or a cut; the reader decides by its framing.
      reader.closed();
      return reader.finish();
    }
    // False means whole or refused, so a finished answer returns without waiting for the peer to
    // close.
    if (!reader.take(buffer, static_cast<std::size_t>(n))) return reader.finish();
  }
}

}  // namespace sdk
