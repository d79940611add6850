#pragma once

#include <atomic>
#include <cstddef>
#include <string>
#include <thread>
#include <vector>

namespace net_test {

// A loopback server that misbehaves on purpose, one way per mode. Raw sockets, so it can do
// what no well-behaved server library would (stall, reset mid-body, stream without end).
class HostileServer {
 public:
  enum class Mode {
    InvalidJson,
    WrongMemberTypes,
    HugeBody,          // 100 MB, no length announced
    HugeDeclaredBody,  // 100 MB, with its Content-Length
    DeepNesting,       // 100,000 nested arrays
    HtmlErrorPage,     // 500 with an HTML page
    NeverAnswers,      // holds the connection open without a byte
    ResetMidBody,      // announces 1000 bytes, sends 100, then resets the connection
    RedirectLoop,
    RedirectToFile,
  };

  explicit HostileServer(Mode mode);
  ~HostileServer();
  HostileServer(const HostileServer&) = delete;
  HostileServer& operator=(const HostileServer&) = delete;

  std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/hostile"; }
  int connections() const { return connections_.load(); }
  std::size_t bytes_sent() const { return bytes_sent_.load(); }

 private:
  void AcceptLoop();
  void Serve(int fd);
  bool SendAll(int fd, const std::string& data);

  Mode mode_;
  int listen_fd_ = -1;
  int port_ = 0;
  std::atomic<bool> stopping_{false};
  std::atomic<int> connections_{0};
  std::atomic<std::size_t> bytes_sent_{0};
  std::thread acceptor_;
  std::vector<std::thread> workers_;
};

}  // namespace net_test
