#pragma once

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

namespace sdktest {

/// A server on 127.0.0.1 that answers every request in one of the ways a broken or hostile server
/// does, for as long as the client listens.
class HostileHttpServer {
 public:
  enum class Behaviour {
    EndlessHeaderLine,  // one header line that never ends
    EndlessHeaders,     // header after header, never the blank line
    Trickle,            // a byte of the answer every 100 ms
    HugeBody,           // a body without end, no length given
    ResetMidBody,       // part of the promised body, then a reset
  };

  explicit HostileHttpServer(Behaviour behaviour) : behaviour_(behaviour) {
    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    int yes = 1;
    ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::listen(listener_, 8);
    socklen_t length = sizeof address;
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] { serve(); });
  }
  ~HostileHttpServer() {
    stopping_ = true;
    ::shutdown(listener_, SHUT_RDWR);
    thread_.join();
    ::close(listener_);
  }
  HostileHttpServer(const HostileHttpServer&) = delete;
  HostileHttpServer& operator=(const HostileHttpServer&) = delete;

  std::string address() const { return "http://127.0.0.1:" + std::to_string(port_) + "/config.json"; }
  /// Answers that ended because the client went away.
  int clientsGone() const { return clientsGone_.load(); }
  /// Connections being answered now.
  int answering() const { return answering_.load(); }

 private:
  void serve() {
    while (!stopping_) {
      int client = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
      if (client < 0) return;
      ++answering_;
      answer(client);
      --answering_;
    }
  }

  // False once the client is gone (or the server stops).
  bool send(int client, const std::string& bytes) {
    if (stopping_) return false;
    return ::send(client, bytes.data(), bytes.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(bytes.size());
  }

  void answer(int client) {
    std::string request;
    char buffer[4096];
    while (request.find("\r\n\r\n") == std::string::npos) {
      ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
      if (n <= 0) break;
      request.append(buffer, static_cast<size_t>(n));
    }
    const std::string block(64 * 1024, 'a');
    bool open = true;
    switch (behaviour_) {
      case Behaviour::EndlessHeaderLine:
        open = send(client, "HTTP/1.1 200 OK\r\nX-Padding: ");
        while (open) open = send(client, block);
        break;
      case Behaviour::EndlessHeaders:
        open = send(client, "HTTP/1.1 200 OK\r\n");
        for (long n = 0; open; ++n) open = send(client, "X-Header-" + std::to_string(n) + ": yes\r\n");
        break;
      case Behaviour::Trickle: {
        const std::string text = "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\n";
        for (size_t n = 0; open; ++n) {
          open = send(client, std::string(1, text[n % text.size()]));
          std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        break;
      }
      case Behaviour::HugeBody:
        open = send(client, "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\n\r\n[");
        while (open) open = send(client, block);
        break;
      case Behaviour::ResetMidBody: {
        send(client, "HTTP/1.1 200 OK\r\nContent-Length: 4000\r\n\r\n{\"On\": tr");
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        linger hard{1, 0};  // closing now sends a reset, not an end
        ::setsockopt(client, SOL_SOCKET, SO_LINGER, &hard, sizeof hard);
        open = false;
        break;
      }
    }
    if (!stopping_) ++clientsGone_;
    ::close(client);
  }

  Behaviour behaviour_;
  int listener_ = -1;
  int port_ = 0;
  std::atomic<bool> stopping_{false};
  std::atomic<int> clientsGone_{0};
  std::atomic<int> answering_{0};
  std::thread thread_;
};

}  // namespace sdktest
