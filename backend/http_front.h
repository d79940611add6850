#pragma once

#include <sys/types.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "backend/http_message.h"

namespace backend {

// The server's HTTP/1.1 front. One thread waits on every connection (epoll) and reads requests
// whole, headers and body, within one deadline from their first byte, so a client that
// trickles bytes holds no worker and is cut off; idle keep-alive connections wait there too.
// Whole requests go to a bounded pool of workers; when its queue is full the answer is 503
// with "Retry-After". Each client address may hold a bounded number of connections. Stop
// drains: no new connections, idle ones closed, the requests in flight (a request still
// arriving within its deadline too) answered, then it returns.
class HttpFront {
 public:
  struct Settings {
    int workers = 32;
    std::size_t queue = 256;  // whole requests waiting for a worker
    std::size_t max_body = 64 * 1024;
    std::size_t max_head = 16 * 1024;
    std::chrono::milliseconds request_deadline{10'000};
    std::chrono::milliseconds idle_timeout{5'000};
    std::chrono::milliseconds write_timeout{10'000};
    int connections_per_address = 64;
  };
  using Handler = std::function<void(const HttpRequest&, HttpResponse&)>;
  // The answer to a request the front refuses itself (413, 408, 400, 503, ...).
  using Refusal = std::function<HttpResponse(int status, const std::string& path)>;

  HttpFront(Settings settings, Handler handler, Refusal refusal);
  ~HttpFront();
  HttpFront(const HttpFront&) = delete;
  HttpFront& operator=(const HttpFront&) = delete;

  // The port bound (a free one for 0), or -1.
  int Bind(const std::string& host, int port);
  // Serves until Stop; returns when drained.
  void Run();
  void Stop();

 private:
  struct Connection;
  void Accept();
  void Read(Connection& c);
  void Dispatch(std::unique_ptr<Connection> c);
  void Work();
  void Answer(Connection& c);
  void Refuse(Connection& c, int status);
  void Sweep();
  // One step of the stop: true once nothing is left in flight.
  bool Drain();
  void Close(std::unique_ptr<Connection> c);
  void Wake();

  Settings settings_;
  Handler handler_;
  Refusal refusal_;
  int listener_ = -1;
  int epoll_ = -1;
  int wake_ = -1;
  std::atomic<bool> stopping_{false};
  std::map<int, std::unique_ptr<Connection>> waiting_;  // the event thread's own
  std::map<std::string, int> per_address_;              // the event thread's own
  std::mutex mutex_;
  std::condition_variable work_ready_;
  std::condition_variable work_done_;
  std::deque<std::unique_ptr<Connection>> queue_;
  std::vector<std::unique_ptr<Connection>> returned_;  // back from the workers
  std::vector<std::string> closed_addresses_;          // closed by workers, to uncount
  int busy_ = 0;
  bool finished_ = false;  // the drain is over: workers leave
  bool drain_announced_ = false;
  std::vector<std::thread> workers_;
};

}  // namespace backend
