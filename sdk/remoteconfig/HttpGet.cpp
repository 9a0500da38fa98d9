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

namespace sdk {
namespace {

using Clock = std::chrono::steady_clock;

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
    if (left.count() <= 0) {
      error = "timed out";
      return 0;
    }
    pollfd p{fd, events, 0};
    int rc = ::poll(&p, 1, static_cast<int>(std::min<long long>(left.count(), 50)));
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
  for (addrinfo* a = found; a; a = a->ai_next) {
    Socket s(::socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC, a->ai_protocol));
    if (s.get() < 0) continue;
    ::fcntl(s.get(), F_SETFL, ::fcntl(s.get(), F_GETFL) | O_NONBLOCK);
    if (::connect(s.get(), a->ai_addr, a->ai_addrlen) != 0 && errno != EINPROGRESS) {
      error = std::string("cannot connect (") + std::strerror(errno) + ")";
      continue;
    }
    auto deadline = std::min(whole, Clock::now() + limits.connectTime);
    std::string why;
    if (waitFor(s.get(), POLLOUT, deadline, cancel, why) != 1) {
      error = "cannot connect (" + why + ")";
      if (cancel && cancel->load()) break;
      continue;
    }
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

// Reads the answer as it arrives: status line, headers, then a body framed by Content-Length,
// by chunks, or by the end of the connection.
class AnswerReader {
 public:
  explicit AnswerReader(const HttpLimits& limits) : limits_(limits) {}

  /// Takes the next bytes; false once the answer is whole or refused.
  bool take(const char* data, std::size_t size) {
    pending_.append(data, size);
    while (!done_ && !failed()) {
      bool progressed = stage_ == Stage::Body ? body() : line();
      if (!progressed) break;
    }
    return !done_ && !failed();
  }
  /// The peer closed the connection: a body framed by it ends here.
  void closed() {
    if (done_ || failed()) return;
    if (stage_ == Stage::Body && framing_ == Framing::UntilClose) {
      done_ = true;
      return;
    }
    answer_.error = stage_ == Stage::Body
                        ? "the connection closed after " + std::to_string(answer_.body.size()) + " bytes of the body"
                        : "the connection closed before the headers ended";
  }
  bool failed() const { return !answer_.error.empty(); }
  bool done() const { return done_; }
  HttpAnswer finish() {
    answer_.complete = done_ && !failed();
    return std::move(answer_);
  }

 private:
  enum class Stage { Status, Headers, Body, ChunkSize, ChunkEnd, Trailers, Done };
  enum class Framing { Length, Chunked, UntilClose };

  // One line of the status, headers, chunk sizes or trailers; false when it is not whole yet.
  bool line() {
    std::size_t end = pending_.find('\n');
    if (end == std::string::npos) {
      if (pending_.size() > limits_.maxLineBytes)
        answer_.error = "a line of the answer is longer than " + std::to_string(limits_.maxLineBytes) + " bytes";
      return false;
    }
    if (end > limits_.maxLineBytes) {
      answer_.error = "a line of the answer is longer than " + std::to_string(limits_.maxLineBytes) + " bytes";
      return false;
    }
    std::string text = pending_.substr(0, end);
    pending_.erase(0, end + 1);
    if (!text.empty() && text.back() == '\r') text.pop_back();
    if (stage_ == Stage::Status || stage_ == Stage::Headers || stage_ == Stage::Trailers) {
      headerBytes_ += end + 1;
      if (headerBytes_ > limits_.maxHeaderBytes) {
        answer_.error = "the headers are larger than " + std::to_string(limits_.maxHeaderBytes) + " bytes";
        return false;
      }
    }
    switch (stage_) {
      case Stage::Status:
        return status(text);
      case Stage::Headers:
        return header(text);
      case Stage::ChunkSize:
        return chunkSize(text);
      case Stage::ChunkEnd:
        if (!text.empty()) answer_.error = "a chunk does not end where its size says";
        stage_ = Stage::ChunkSize;
        return true;
      case Stage::Trailers:
        if (text.empty()) done_ = true;
        return true;
      default:
        return false;
    }
  }

  bool status(const std::string& text) {
    // "HTTP/1.1 200 OK"
    if (text.rfind("HTTP/1.", 0) != 0 || text.size() < 12 || text[8] != ' ') {
      answer_.error = "the answer is not HTTP";
      return false;
    }
    answer_.status = std::atoi(text.c_str() + 9);
    stage_ = Stage::Headers;
    return true;
  }

  bool header(const std::string& text) {
    if (text.empty()) {
      stage_ = framing_ == Framing::Chunked ? Stage::ChunkSize : Stage::Body;
      if (framing_ == Framing::Length && length_ == 0) done_ = true;
      return true;
    }
    if (++headers_ > limits_.maxHeaders) {
      answer_.error = "the answer has more than " + std::to_string(limits_.maxHeaders) + " headers";
      return false;
    }
    std::size_t colon = text.find(':');
    if (colon == std::string::npos) return true;
    std::string name = text.substr(0, colon);
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    std::string value = text.substr(colon + 1);
    value.erase(0, value.find_first_not_of(" \t"));
    if (name == "content-length" && framing_ != Framing::Chunked) {
      char* end = nullptr;
      errno = 0;
      unsigned long long n = std::strtoull(value.c_str(), &end, 10);
      if (errno != 0 || end == value.c_str()) {
        answer_.error = "the answer's length is not a number";
        return false;
      }
      if (n > limits_.maxBodyBytes) return tooLarge();
      framing_ = Framing::Length;
      length_ = static_cast<std::size_t>(n);
    } else if (name == "transfer-encoding") {
      std::transform(value.begin(), value.end(), value.begin(),
                     [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
      if (value.find("chunked") != std::string::npos) framing_ = Framing::Chunked;
    }
    return true;
  }

  bool chunkSize(const std::string& text) {
    char* end = nullptr;
    errno = 0;
    unsigned long long n = std::strtoull(text.c_str(), &end, 16);
    if (errno != 0 || end == text.c_str()) {
      answer_.error = "a chunk size is not a number";
      return false;
    }
    if (n == 0) {
      stage_ = Stage::Trailers;
      return true;
    }
    if (n > limits_.maxBodyBytes - std::min(limits_.maxBodyBytes, answer_.body.size())) return tooLarge();
    chunkLeft_ = static_cast<std::size_t>(n);
    stage_ = Stage::Body;
    return true;
  }

  bool body() {
    if (pending_.empty()) return false;
    std::size_t want = pending_.size();
    if (framing_ == Framing::Length) want = std::min(want, length_ - answer_.body.size());
    if (framing_ == Framing::Chunked) want = std::min(want, chunkLeft_);
    if (answer_.body.size() + want > limits_.maxBodyBytes) return tooLarge();
    answer_.body.append(pending_, 0, want);
    pending_.erase(0, want);
    if (framing_ == Framing::Length && answer_.body.size() == length_) done_ = true;
    if (framing_ == Framing::Chunked && (chunkLeft_ -= want) == 0) stage_ = Stage::ChunkEnd;
    return true;
  }

  bool tooLarge() {
    answer_.bodyTooLarge = true;
    answer_.error = "the document is larger than " + std::to_string(limits_.maxBodyBytes) + " bytes and was not read";
    return false;
  }

  const HttpLimits& limits_;
  HttpAnswer answer_;
  std::string pending_;
  Stage stage_ = Stage::Status;
  Framing framing_ = Framing::UntilClose;
  std::size_t length_ = 0;
  std::size_t chunkLeft_ = 0;
  std::size_t headerBytes_ = 0;
  int headers_ = 0;
  bool done_ = false;
};

}  // namespace

HttpAnswer httpGet(const std::string& host, const std::string& port, const std::string& path, const HttpLimits& limits,
                   const std::atomic<bool>* cancel) {
  auto whole = Clock::now() + limits.wholeTime;
  HttpAnswer failed;
  std::optional<Socket> socket = connectTo(host, port, limits, whole, cancel, failed.error);
  if (!socket) return failed;
  int fd = socket->get();
  std::string hostHeader = host.find(':') != std::string::npos ? "[" + host + "]" : host;
  std::string request = "GET " + path + " HTTP/1.1\r\nHost: " + hostHeader + ":" + port +
                        "\r\nAccept: application/json\r\nConnection: close\r\n\r\n";
  for (std::size_t sent = 0; sent < request.size();) {
    if (waitFor(fd, POLLOUT, whole, cancel, failed.error) != 1) {
      failed.error = "cannot send the request (" + failed.error + ")";
      return failed;
    }
    ssize_t n = ::send(fd, request.data() + sent, request.size() - sent, MSG_NOSIGNAL);
    if (n < 0 && errno != EAGAIN && errno != EINTR) {
      failed.error = std::string("cannot send the request (") + std::strerror(errno) + ")";
      return failed;
    }
    if (n > 0) sent += static_cast<std::size_t>(n);
  }
  AnswerReader reader(limits);
  char buffer[16 * 1024];
  for (;;) {
    std::string why;
    if (waitFor(fd, POLLIN, whole, cancel, why) != 1) {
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
      reader.closed();
      return reader.finish();
    }
    if (!reader.take(buffer, static_cast<std::size_t>(n))) return reader.finish();
  }
}

}  // namespace sdk
