#pragma once

// Load for the server benchmarks: client threads on keep-alive loopback connections, each
// sending one request after another for a bounded time, with every latency kept. Header-only
// and included by path. Only 127.0.0.1 is dialled.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <functional>
#include <iterator>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace bench {

using LoadClock = std::chrono::steady_clock;

// One keep-alive connection; reconnects after an error or a "Connection: close".
class KeepAliveConnection {
 public:
  // From `source`, a loopback address: each client its own, as players are.
  KeepAliveConnection(int port, std::string source) : port_(port), source_(std::move(source)) {}
  ~KeepAliveConnection() { Close(); }
  KeepAliveConnection(const KeepAliveConnection&) = delete;
  KeepAliveConnection& operator=(const KeepAliveConnection&) = delete;

  // Connects now, if not connected yet.
  bool Open() { return fd_ >= 0 || Connect(); }

  // The status of the answer, or 0 when none came within `timeout_ms`.
  int Send(const std::string& request, int timeout_ms = 5000) {
    if (fd_ < 0 && !Connect()) return 0;
    if (::send(fd_, request.data(), request.size(), MSG_NOSIGNAL) !=
        static_cast<ssize_t>(request.size())) {
      Close();
      return 0;
    }
    const auto deadline = LoadClock::now() + std::chrono::milliseconds(timeout_ms);
    buffer_.clear();
    for (;;) {
      const auto head = buffer_.find("\r\n\r\n");
      if (head != std::string::npos) {
        const auto length_at = Find(buffer_, "content-length:", head);
        const std::size_t length =
            length_at == std::string::npos
                ? 0
                : std::strtoul(buffer_.c_str() + length_at + 15, nullptr, 10);
        if (buffer_.size() >= head + 4 + length) {
          const int status = std::atoi(buffer_.c_str() + 9);
          if (Find(buffer_, "connection: close", head) != std::string::npos) Close();
          return status;
        }
      }
      const int left = static_cast<int>(
          std::chrono::duration_cast<std::chrono::milliseconds>(deadline - LoadClock::now())
              .count());
      pollfd p{fd_, POLLIN, 0};
      if (left <= 0 || ::poll(&p, 1, left) <= 0) break;
      char chunk[8192];
      const ssize_t n = ::recv(fd_, chunk, sizeof chunk, 0);
      if (n <= 0) break;
      buffer_.append(chunk, static_cast<std::size_t>(n));
    }
    Close();
    return 0;
  }

 private:
  static std::size_t Find(const std::string& text, const char* lower, std::size_t limit) {
    std::string head = text.substr(0, limit);
    std::transform(head.begin(), head.end(), head.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return head.find(lower);
  }
  bool Connect() {
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in from{};
    from.sin_family = AF_INET;
    if (::inet_pton(AF_INET, source_.c_str(), &from.sin_addr) != 1 ||
        (ntohl(from.sin_addr.s_addr) >> 24) != 127 ||
        ::bind(fd_, reinterpret_cast<sockaddr*>(&from), sizeof from) != 0) {
      Close();
      return false;
    }
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(static_cast<uint16_t>(port_));
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    int one = 1;
    ::setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    if (::connect(fd_, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0) {
      Close();
      return false;
    }
    return true;
  }
  void Close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

  int port_;
  std::string source_;
  int fd_ = -1;
  std::string buffer_;
};

struct LoadResult {
  std::size_t ok = 0;           // answers with the expected status
  std::size_t other = 0;        // other statuses (503, 429 ...)
  std::size_t failed = 0;       // no answer in time
  std::size_t ok_in_time = 0;   // of `ok`, those that came within the measured time
  double seconds = 0;           // until the last answer came
  double measured_seconds = 0;  // the time the clients were sending
  double p50_ms = 0;
  double p99_ms = 0;
  std::vector<double> latencies_ms;  // sorted, every answer's
  // Every answer over the time until the last: for long requests (a password check), whose
  // queue left at the end still drains at the full rate.
  double per_second() const { return seconds > 0 ? ok / seconds : 0; }
  // The answers of the measured time over that time: for quick requests, where one client a
  // server left waiting a second after the others had stopped would otherwise divide the rate
  // by three.
  double in_time_per_second() const {
    return measured_seconds > 0 ? ok_in_time / measured_seconds : 0;
  }

  // Another run's answers and time added to these, percentiles over both.
  void Add(const LoadResult& more) {
    ok += more.ok;
    other += more.other;
    failed += more.failed;
    ok_in_time += more.ok_in_time;
    seconds += more.seconds;
    measured_seconds += more.measured_seconds;
    std::vector<double> all;
    all.reserve(latencies_ms.size() + more.latencies_ms.size());
    std::merge(latencies_ms.begin(), latencies_ms.end(), more.latencies_ms.begin(),
               more.latencies_ms.end(), std::back_inserter(all));
    latencies_ms = std::move(all);
    Percentiles();
  }
  void Percentiles() {
    if (latencies_ms.empty()) return;
    p50_ms = latencies_ms[latencies_ms.size() / 2];
    p99_ms = latencies_ms[std::min(latencies_ms.size() - 1, latencies_ms.size() * 99 / 100)];
  }
};

// Called on RunLoad's own thread when the measured time starts, and when it ends (before the
// answers still under way are waited for), to read the server's counters over exactly it.
struct Window {
  std::function<void()> at_start;
  std::function<void()> at_end;
};

// `clients` threads, client i on `ports[i % ports.size()]`, each sending `request(i)` until
// `duration` has passed (and at most `max_per_client` requests). The time starts once every
// client has connected: a server whose listen queue is short (the bare handler's holds five)
// drops connections made at once, and the kernel retries them a second later, which would
// count connecting, not serving.
inline LoadResult RunLoad(const std::vector<int>& ports, int clients,
                          std::chrono::milliseconds duration,
                          const std::function<std::string(int)>& request, int expected = 200,
                          int max_per_client = 100000, const Window& window = {}) {
  std::mutex mutex;
  std::vector<double> latencies;
  LoadResult result;
  std::condition_variable changed;
  int connected = 0;
  bool started = false;
  LoadClock::time_point start_at, end_at;
  std::vector<std::thread> threads;
  for (int i = 0; i < clients; ++i) {
    threads.emplace_back([&, i] {
      KeepAliveConnection connection(ports[static_cast<std::size_t>(i) % ports.size()],
                                     "127.0.1." + std::to_string(i % 250 + 1));
      const std::string text = request(i);
      std::vector<double> mine;
      std::size_t ok = 0, other = 0, failed = 0, ok_in_time = 0;
      connection.Open();  // one that fails connects again on its first request
      {
        std::unique_lock lock(mutex);
        ++connected;
        changed.notify_all();
        changed.wait(lock, [&] { return started; });
      }
      for (int n = 0; n < max_per_client && LoadClock::now() < end_at; ++n) {
        const auto sent = LoadClock::now();
        const int status = connection.Send(text);
        const auto answered = LoadClock::now();
        mine.push_back(std::chrono::duration<double, std::milli>(answered - sent).count());
        (status == expected ? ok : status == 0 ? failed : other) += 1;
        if (status == expected && answered <= end_at) ++ok_in_time;
      }
      std::lock_guard lock(mutex);
      latencies.insert(latencies.end(), mine.begin(), mine.end());
      result.ok += ok;
      result.ok_in_time += ok_in_time;
      result.other += other;
      result.failed += failed;
    });
  }
  {
    std::unique_lock lock(mutex);
    changed.wait(lock, [&] { return connected == clients; });
    start_at = LoadClock::now();
    end_at = start_at + duration;
    started = true;
  }
  changed.notify_all();
  if (window.at_start) window.at_start();
  if (window.at_end) {
    std::this_thread::sleep_until(end_at);
    window.at_end();
  }
  for (auto& t : threads) t.join();
  result.seconds = std::chrono::duration<double>(LoadClock::now() - start_at).count();
  result.measured_seconds = std::chrono::duration<double>(end_at - start_at).count();
  std::sort(latencies.begin(), latencies.end());
  result.latencies_ms = std::move(latencies);
  result.Percentiles();
  return result;
}

inline std::string GetRequest(const std::string& path, const std::string& token) {
  return "GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nAuthorization: " + token + "\r\n\r\n";
}

inline std::string PostRequest(const std::string& path, const std::string& body) {
  return "POST " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\n" +
         "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

}  // namespace bench
