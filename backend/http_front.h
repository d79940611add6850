#pragma once

#include <semaphore.h>
#include <sys/types.h>

#include <atomic>
#include <chrono>
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "backend/http_message.h"
#include "backend/work_queue.h"

namespace backend {

// The server's HTTP/1.1 front. Every worker waits on one epoll set holding every connection,
// each registered once, edge-triggered, so the worker the kernel wakes for a connection's bytes
// claims it, reads its request and answers it itself: no thread hands a request to another on
// the way, and no call re-arms a connection between requests. A request
// must arrive whole, headers and body, within one deadline from its first byte; a connection
// between requests, or still receiving one, sits in the set and holds no worker, and a client
// that trickles bytes is cut off by the sweep. Requests the `Slow` test picks (a password to
// hash, a deliberate wait) are answered by threads of their own, so however many arrive they
// never take the workers quick requests need; when their queue is full the answer is 503 with
// "Retry-After". Each client address may hold a bounded number of connections. Stop drains:
// no new connections, idle ones closed, the requests in flight (a request still arriving
// within its deadline too) answered, then Run returns.
class HttpFront {
 public:
  struct Settings {
    int workers = 32;
    int slow_workers = 16;
    std::size_t slow_queue = 64;  // slow requests waiting for a thread
    std::size_t max_body = 64 * 1024;
    std::size_t max_head = 16 * 1024;
    std::chrono::milliseconds request_deadline{10'000};
    std::chrono::milliseconds idle_timeout{5'000};
    std::chrono::milliseconds write_timeout{10'000};
    int connections_per_address = 64;
    // Peers the per-address cap leaves alone (trusted proxies, which carry many clients).
    std::function<bool(const std::string& address)> uncapped;
  };
  using Handler = std::function<void(const HttpRequest&, HttpResponse&)>;
  // The answer to a request the front refuses itself (413, 408, 400, 503, ...).
  using Refusal = std::function<HttpResponse(int status, const std::string& path)>;
  // True for a request that may take long without using the processor.
  using Slow = std::function<bool(const HttpRequest&)>;

  HttpFront(Settings settings, Handler handler, Refusal refusal, Slow slow = nullptr);
  ~HttpFront();
  HttpFront(const HttpFront&) = delete;
  HttpFront& operator=(const HttpFront&) = delete;

  // The port bound (a free one for 0), or -1.
  int Bind(const std::string& host, int port);
  // Serves until Stop; returns when drained.
  void Run();
  // Safe from any thread.
  void Stop();

 private:
  struct Connection;
  void Work();
  void AnswerSlow(Connection* c);
  void Accept();
  void Serve(Connection* c);
  bool Continue(Connection* c);
  void Read(Connection* c);
  void Answer(Connection& c);
  bool Finish(Connection& c);
  bool Release(Connection* c);
  void Refuse(Connection& c, int status);
  // Cuts off late requests and idle connections (every idle one while draining); returns how
  // many connections are left.
  std::size_t Sweep(bool draining);
  void Destroy(Connection* c);

  Settings settings_;
  Handler handler_;
  Refusal refusal_;
  Slow slow_;
  int listener_ = -1;
  int epoll_ = -1;
  int wake_ = -1;      // readable from Stop on: the sweeping thread starts the drain
  int finished_ = -1;  // readable once drained, so that every waiting worker sees it and leaves
  std::atomic<bool> stopping_{false};
  // Workers inside epoll_wait at once: each collects its event under the set's lock, so with
  // every idle worker waiting there, a burst of events had them spinning on that lock longer
  // than the requests took; the rest of the idle workers sleep here instead. A POSIX one, whose
  // post wakes one sleeper: the standard library's (GCC 12) wakes every sleeper each time a
  // place comes free, and all but one of them go back to sleep.
  sem_t waiting_;
  std::mutex listener_mutex_;  // the listener is closed on Stop while a worker may accept
  // Every open connection, for the sweep; a connection is freed only by the thread that owns
  // it (the one its event woke), after it has left this table.
  std::mutex table_mutex_;
  std::unordered_map<Connection*, std::unique_ptr<Connection>> connections_;
  std::vector<std::unique_ptr<Connection>> spare_;  // closed, for reuse
  std::map<std::string, int> per_address_;
  std::unique_ptr<WorkQueue> slow_work_;  // while Run runs, when some requests are slow
  std::vector<std::thread> workers_;
};

}  // namespace backend
