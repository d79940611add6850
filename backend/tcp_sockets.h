#pragma once

#include <chrono>
#include <string>

namespace backend {

// The front's socket calls: every socket it makes is non-blocking and closed on exec.
class TcpSockets {
 public:
  // A socket listening on `host`:`port` (a free port for 0), with the port it got in `bound`,
  // or -1.
  static int Listen(const std::string& host, int port, int& bound);
  // The next waiting connection, with Nagle's delay off and the peer's address in `address`,
  // or -1 when none is waiting.
  static int Accept(int listener, std::string& address);
  // Sends all of `bytes`, waiting while the peer's window is full, within `timeout` in all.
  static bool SendAll(int fd, const std::string& bytes, std::chrono::milliseconds timeout);
};

}  // namespace backend
