/*
 * Runs a small loopback server that misbehaves in one chosen way, to test how a client copes. One
 * thread accepts connections and starts a worker for each, which reads the request head, answers
 * according to the mode and closes the socket. The threads share the stopping flag and wait at
 * most 50 ms at a time, so the destructor can end them even when a client stays connected.
 */
#include "tests/engine/net/support/hostile_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>

namespace net_test {
namespace {

constexpr std::size_t kHugeBytes = 100u * 1024u * 1024u;

// The length is taken from the real body, so the response is complete as HTTP even when its
// content is bad. Extra headers must end with their own line break, because the Connection line
// follows directly.
std::string Response(const std::string& status, const std::string& headers,
                     const std::string& body) {
  return "HTTP/1.1 " + status + "\r\nContent-Length: " + std::to_string(body.size()) + "\r\n" +
         headers + "Connection: close\r\n\r\n" + body;
}

}  // namespace

HostileServer::HostileServer(Mode mode) : mode_(mode) {
  listen_fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the kernel choose a free port, which getsockname reads back below.
  addr.sin_port = 0;
  ::bind(listen_fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  ::listen(listen_fd_, 16);
  socklen_t len = sizeof addr;
  ::getsockname(listen_fd_, reinterpret_cast<sockaddr*>(&addr), &len);
  port_ = ntohs(addr.sin_port);
  // Started last, when the socket is listening and the port is known.
  acceptor_ = std::thread([this] { AcceptLoop(); });
}

HostileServer::~HostileServer() {
  stopping_ = true;
  ::shutdown(listen_fd_, SHUT_RDWR);
  // The acceptor is joined first because it adds to workers_; only then can the list be walked
  // without it growing. The listening socket is closed after that, when no thread uses it any
  // more.
  acceptor_.join();
  for (auto& worker : workers_) worker.join();
  ::close(listen_fd_);
}

void HostileServer::AcceptLoop() {
  while (!stopping_) {
    pollfd p{listen_fd_, POLLIN, 0};
    if (::poll(&p, 1, 50) <= 0) continue;
    const int fd = ::accept4(listen_fd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) continue;
    ++connections_;
    workers_.emplace_back([this, fd] { Serve(fd); });
  }
}

// Sends all the data, going on after partial writes, and gives up with false when the server is
// stopping or the client has gone. MSG_NOSIGNAL turns a write to a closed connection into an error
// instead of a signal that would end the test process.
bool HostileServer::SendAll(int fd, const std::string& data) {
  std::size_t sent = 0;
  while (sent < data.size()) {
    if (stopping_) return false;
    pollfd p{fd, POLLOUT, 0};
    if (::poll(&p, 1, 50) <= 0) continue;
    const ssize_t n = ::send(fd, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) return false;
    sent += static_cast<std::size_t>(n);
    bytes_sent_ += static_cast<std::size_t>(n);
  }
  return true;
}

void HostileServer::Serve(int fd) {
  // Read the request head; its content does not matter.
  std::string head;
  char buffer[4096];
  while (head.find("\r\n\r\n") == std::string::npos && !stopping_) {
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, 50) <= 0) continue;
    const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
    if (n <= 0) break;
    head.append(buffer, static_cast<std::size_t>(n));
  }
  switch (mode_) {
    case Mode::InvalidJson:
      SendAll(fd,
              Response("200 OK", "Content-Type: application/json\r\n", "{\"id\": 1, \"name\": "));
      break;
    case Mode::WrongMemberTypes:
      SendAll(fd, Response("200 OK", "Content-Type: application/json\r\n",
                           R"({"id":"seven","name":["a"],"email":5,"phone":true})"));
      break;
    case Mode::HugeBody:
    case Mode::HugeDeclaredBody: {
      std::string start = "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\n";
      // Without a declared length the body ends only when the connection closes, so the client
      // cannot know its size in advance.
      if (mode_ == Mode::HugeDeclaredBody)
        start += "Content-Length: " + std::to_string(kHugeBytes) + "\r\n";
      start += "Connection: close\r\n\r\n";
      if (!SendAll(fd, start)) break;
      const std::string chunk(64 * 1024, ' ');
      // 1600 chunks of 64 KiB make up the 100 MiB; the loop ends early once the client hangs up.
      for (std::size_t sent = 0; sent < kHugeBytes; sent += chunk.size())
        if (!SendAll(fd, chunk)) break;
      break;
    }
    case Mode::DeepNesting:
      // The brackets are balanced, so this is valid JSON and only its depth of 100000 is unusual.
      SendAll(fd, Response("200 OK", "Content-Type: application/json\r\n",
                           std::string(100000, '[') + std::string(100000, ']')));
      break;
    case Mode::HtmlErrorPage:
      SendAll(fd, Response("500 Internal Server Error", "Content-Type: text/html\r\n",
                           "<html><body><h1>500 Internal Server Error</h1></body></html>"));
      break;
    case Mode::NeverAnswers:
      while (!stopping_) {
        pollfd p{fd, POLLIN, 0};
        // Reads and drops whatever still comes in, so that the worker notices when the client
        // closes.
        if (::poll(&p, 1, 50) > 0 && ::recv(fd, buffer, sizeof buffer, 0) <= 0) break;
      }
      break;
    case Mode::ResetMidBody: {
      SendAll(fd,
              "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 1000\r\n\r\n" +
                  std::string(100, ' '));
      // With a linger time of zero, close() resets the connection instead of ending it normally,
      // after 100 of the 1000 promised bytes.
      linger hard{1, 0};
      ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &hard, sizeof hard);
      break;
    }
    case Mode::RedirectLoop:
      // The request path is never looked at, so following the redirect leads to the same answer
      // again.
      SendAll(fd, Response("302 Found", "Location: /hostile\r\n", ""));
      break;
    case Mode::RedirectToFile:
      SendAll(fd, Response("302 Found", "Location: file:///etc/passwd\r\n", ""));
      break;
  }
  ::close(fd);
}

}  // namespace net_test
