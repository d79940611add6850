/*
 * Speaks HTTP/1.1 over plain sockets bound to a chosen loopback address. Send connects, writes one
 * request, reads until the server closes and splits the answer into status, headers and body.
 * Connect and Receive also serve callers that write their own bytes; those callers then own the
 * socket.
 */
#include "tests/backend/loopback_client.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cctype>
#include <chrono>

namespace backend_test {
namespace {

// Closes the socket on every way out.
struct Socket {
  int fd = -1;
  ~Socket() {
    if (fd >= 0) ::close(fd);
  }
};

}  // namespace

int LoopbackClient::Connect() const {
  Socket s;
  s.fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (s.fd < 0) return -1;
  sockaddr_in from{};
  from.sin_family = AF_INET;
  if (::inet_pton(AF_INET, source_.c_str(), &from.sin_addr) != 1) return -1;
  // Loopback only: the source names this machine, and so does the destination below.
  if ((ntohl(from.sin_addr.s_addr) >> 24) != 127) return -1;
  // Binding before connecting fixes the source address the server sees. The port is left at 0, so
  // the system picks one.
  if (::bind(s.fd, reinterpret_cast<sockaddr*>(&from), sizeof from) != 0) return -1;
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_port = htons(static_cast<uint16_t>(port_));
  to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::connect(s.fd, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0) return -1;
  const int fd = s.fd;
  // Hands the socket to the caller: at -1 the guard has nothing to close.
  s.fd = -1;
  return fd;
}

std::string LoopbackClient::Receive(int fd, const std::function<bool(const std::string&)>& enough) {
  std::string got;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!(enough && enough(got)) && std::chrono::steady_clock::now() < deadline) {
    pollfd p{fd, POLLIN, 0};
    // Short waits of 100 ms let the loop look at the deadline again while the server is silent.
    if (::poll(&p, 1, 100) <= 0) continue;
    char buffer[4096];
    const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
    // Zero is the server closing and a negative value an error; either way the caller gets what
    // arrived so far.
    if (n <= 0) break;
    got.append(buffer, static_cast<std::size_t>(n));
  }
  return got;
}

std::optional<LoopbackClient::Response> LoopbackClient::Send(const std::string& method,
                                                             const std::string& path,
                                                             const std::string& body,
                                                             const Headers& headers) const {
  Socket s;
  s.fd = Connect();
  if (s.fd < 0) return std::nullopt;

  std::string request = method + " " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\n";
  // Receive is called below without a condition, so it ends when the server closes; a connection
  // kept alive would hold it for the full 20 s.
  request += "Connection: close\r\nContent-Length: " + std::to_string(body.size()) + "\r\n";
  for (const auto& [name, value] : headers) request += name + ": " + value + "\r\n";
  request += "\r\n" + body;
  // One send may take only part of the bytes.
  for (std::size_t sent = 0; sent < request.size();) {
    const ssize_t n = ::send(s.fd, request.data() + sent, request.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) return std::nullopt;
    sent += static_cast<std::size_t>(n);
  }
  const std::string raw = Receive(s.fd);
  const auto head_end = raw.find("\r\n\r\n");
  if (raw.compare(0, 9, "HTTP/1.1 ") != 0 || head_end == std::string::npos) return std::nullopt;
  Response response;
  // Skips the 9 characters of "HTTP/1.1 "; atoi stops at the space after the number.
  response.status = std::atoi(raw.c_str() + 9);
  std::size_t line = raw.find("\r\n") + 2;
  // The last header ends at head_end itself, which moves line past it and ends the loop.
  while (line < head_end) {
    const std::size_t end = raw.find("\r\n", line);
    const std::string header = raw.substr(line, end - line);
    const std::size_t colon = header.find(':');
    if (colon != std::string::npos) {
      std::string name = header.substr(0, colon);
      for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      const std::size_t value = header.find_first_not_of(' ', colon + 1);
      // A header that appears twice keeps its last value.
      response.headers[name] = value == std::string::npos ? "" : header.substr(value);
    }
    line = end + 2;
  }
  response.body = raw.substr(head_end + 4);
  return response;
}

}  // namespace backend_test
