#include "backend/http_front.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <optional>

#include "engine/log/log.h"

namespace backend {

using Clock = std::chrono::steady_clock;

struct HttpFront::Connection {
  int fd = -1;
  std::string address;
  std::string buffer;
  std::optional<Clock::time_point> first_byte;  // of the request being read
  Clock::time_point last_active = Clock::now();
  bool continue_sent = false;
  bool keep = true;
  HttpRequest request;
  std::size_t head_size = 0;
  std::size_t body_size = 0;
};

HttpFront::HttpFront(Settings settings, Handler handler, Refusal refusal)
    : settings_(settings), handler_(std::move(handler)), refusal_(std::move(refusal)) {}

HttpFront::~HttpFront() {
  for (auto& [fd, c] : waiting_) ::close(fd);
  for (auto& c : queue_) ::close(c->fd);
  for (auto& c : returned_) ::close(c->fd);
  if (listener_ >= 0) ::close(listener_);
  if (epoll_ >= 0) ::close(epoll_);
  if (wake_ >= 0) ::close(wake_);
}

int HttpFront::Bind(const std::string& host, int port) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_flags = AI_PASSIVE | AI_NUMERICSERV;
  addrinfo* found = nullptr;
  if (::getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found) != 0) return -1;
  for (addrinfo* a = found; a && listener_ < 0; a = a->ai_next) {
    const int fd = ::socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    int one = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    if (fd >= 0 && ::bind(fd, a->ai_addr, a->ai_addrlen) == 0 && ::listen(fd, 1024) == 0) {
      listener_ = fd;
    } else if (fd >= 0) {
      ::close(fd);
    }
  }
  ::freeaddrinfo(found);
  if (listener_ < 0) return -1;
  sockaddr_storage bound{};
  socklen_t size = sizeof bound;
  ::getsockname(listener_, reinterpret_cast<sockaddr*>(&bound), &size);
  const int bound_port = bound.ss_family == AF_INET6
                             ? ntohs(reinterpret_cast<sockaddr_in6*>(&bound)->sin6_port)
                             : ntohs(reinterpret_cast<sockaddr_in*>(&bound)->sin_port);
  epoll_ = ::epoll_create1(EPOLL_CLOEXEC);
  wake_ = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  for (int fd : {listener_, wake_}) {
    epoll_event e{};
    e.events = EPOLLIN;
    e.data.fd = fd;
    ::epoll_ctl(epoll_, EPOLL_CTL_ADD, fd, &e);
  }
  return bound_port;
}

void HttpFront::Wake() {
  const std::uint64_t one = 1;
  [[maybe_unused]] auto n = ::write(wake_, &one, sizeof one);
}

void HttpFront::Stop() {
  stopping_ = true;
  Wake();
}

void HttpFront::Run() {
  for (int i = 0; i < std::max(settings_.workers, 1); ++i)
    workers_.emplace_back([this] { Work(); });
  epoll_event events[64];
  for (;;) {
    const int n = ::epoll_wait(epoll_, events, 64, 100);
    for (int i = 0; i < n; ++i) {
      const int fd = events[i].data.fd;
      if (fd == listener_) {
        Accept();
      } else if (fd == wake_) {
        std::uint64_t count = 0;
        [[maybe_unused]] auto r = ::read(wake_, &count, sizeof count);
      } else if (auto it = waiting_.find(fd); it != waiting_.end()) {
        Read(*it->second);
      }
    }
    std::vector<std::unique_ptr<Connection>> back;
    std::vector<std::string> gone;
    {
      std::lock_guard lock(mutex_);
      back.swap(returned_);
      gone.swap(closed_addresses_);
    }
    for (const std::string& address : gone)
      if (--per_address_[address] <= 0) per_address_.erase(address);
    for (auto& c : back) {
      // While draining, a connection back from a worker stays only for a request already
      // sent behind the one answered.
      if (stopping_ && c->buffer.empty()) {
        Close(std::move(c));
        continue;
      }
      const int fd = c->fd;
      epoll_event e{};
      e.events = EPOLLIN;
      e.data.fd = fd;
      ::epoll_ctl(epoll_, EPOLL_CTL_ADD, fd, &e);
      Connection& kept = *c;
      waiting_[fd] = std::move(c);
      if (!kept.buffer.empty()) Read(kept);  // a request sent right behind the last
    }
    Sweep();
    if (stopping_ && Drain()) break;
  }
  {
    // Taken so no worker is between its check of `finished_` and its wait.
    std::lock_guard lock(mutex_);
    finished_ = true;
  }
  work_ready_.notify_all();
  for (auto& t : workers_) t.join();
  workers_.clear();
}

bool HttpFront::Drain() {
  if (listener_ >= 0) {
    ::epoll_ctl(epoll_, EPOLL_CTL_DEL, listener_, nullptr);
    ::close(listener_);
    listener_ = -1;
  }
  // Connections between requests are closed; a request still arriving is read on, to be
  // answered, until its deadline (Sweep answers it 408 then).
  std::vector<int> idle;
  std::size_t arriving = 0;
  for (const auto& [fd, c] : waiting_) {
    if (c->first_byte)
      ++arriving;
    else
      idle.push_back(fd);
  }
  for (int fd : idle) {
    auto c = std::move(waiting_[fd]);
    waiting_.erase(fd);
    Close(std::move(c));
  }
  std::lock_guard lock(mutex_);
  if (!drain_announced_) {
    drain_announced_ = true;
    engine::log::info("account-server: no new connections; finishing " +
                      std::to_string(arriving + queue_.size() + static_cast<std::size_t>(busy_)) +
                      " requests in flight");
  }
  return waiting_.empty() && returned_.empty() && queue_.empty() && busy_ == 0;
}

void HttpFront::Accept() {
  for (;;) {
    sockaddr_storage from{};
    socklen_t size = sizeof from;
    const int fd = ::accept4(listener_, reinterpret_cast<sockaddr*>(&from), &size,
                             SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (fd < 0) return;
    char text[INET6_ADDRSTRLEN] = "";
    if (from.ss_family == AF_INET6)
      ::inet_ntop(AF_INET6, &reinterpret_cast<sockaddr_in6*>(&from)->sin6_addr, text, sizeof text);
    else
      ::inet_ntop(AF_INET, &reinterpret_cast<sockaddr_in*>(&from)->sin_addr, text, sizeof text);
    auto c = std::make_unique<Connection>();
    c->fd = fd;
    c->address = text;
    int one = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    ++per_address_[c->address];
    if (stopping_ || per_address_[c->address] > settings_.connections_per_address) {
      Refuse(*c, 503);
      Close(std::move(c));
      continue;
    }
    epoll_event e{};
    e.events = EPOLLIN;
    e.data.fd = fd;
    ::epoll_ctl(epoll_, EPOLL_CTL_ADD, fd, &e);
    waiting_[fd] = std::move(c);
  }
}

void HttpFront::Read(Connection& c) {
  char chunk[16 * 1024];
  for (;;) {
    const ssize_t n = ::recv(c.fd, chunk, sizeof chunk, 0);
    if (n > 0) {
      if (!c.first_byte) c.first_byte = Clock::now();
      c.buffer.append(chunk, static_cast<std::size_t>(n));
      if (c.buffer.size() > settings_.max_head + settings_.max_body + 1) break;
      continue;
    }
    if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK)) {
      const int fd = c.fd;
      auto owned = std::move(waiting_[fd]);
      waiting_.erase(fd);
      Close(std::move(owned));
      return;
    }
    break;
  }
  if (c.buffer.empty()) return;
  if (!c.first_byte) c.first_byte = Clock::now();
  c.last_active = Clock::now();
  const auto head =
      HttpMessage::ParseHead(c.buffer, settings_.max_head, c.request, c.head_size, c.body_size);
  int refusal = 0;
  if (head == HttpMessage::Head::Incomplete) return;
  if (head == HttpMessage::Head::TooLarge) refusal = 431;
  if (head == HttpMessage::Head::Bad) refusal = 400;
  if (head == HttpMessage::Head::Complete && c.body_size > settings_.max_body) refusal = 413;
  const int fd = c.fd;
  if (refusal != 0) {
    auto owned = std::move(waiting_[fd]);
    waiting_.erase(fd);
    Refuse(*owned, refusal);
    Close(std::move(owned));
    return;
  }
  if (c.buffer.size() < c.head_size + c.body_size) {
    if (!c.continue_sent && c.request.Header("expect") == "100-continue") {
      static constexpr char kContinue[] = "HTTP/1.1 100 Continue\r\n\r\n";
      ::send(c.fd, kContinue, sizeof kContinue - 1, MSG_NOSIGNAL | MSG_DONTWAIT);
      c.continue_sent = true;
    }
    return;
  }
  ::epoll_ctl(epoll_, EPOLL_CTL_DEL, fd, nullptr);
  auto owned = std::move(waiting_[fd]);
  waiting_.erase(fd);
  Dispatch(std::move(owned));
}

void HttpFront::Dispatch(std::unique_ptr<Connection> c) {
  {
    std::lock_guard lock(mutex_);
    if (queue_.size() < settings_.queue) {
      queue_.push_back(std::move(c));
      work_ready_.notify_one();
      return;
    }
  }
  Refuse(*c, 503);
  Close(std::move(c));
}

void HttpFront::Work() {
  std::unique_lock lock(mutex_);
  for (;;) {
    // Workers stay until the drain is over: a request still arriving when the stop came is
    // queued after it.
    work_ready_.wait(lock, [this] { return !queue_.empty() || finished_; });
    if (queue_.empty()) return;
    auto c = std::move(queue_.front());
    queue_.pop_front();
    ++busy_;
    lock.unlock();
    Answer(*c);
    const bool keep = c->keep && !stopping_;
    if (keep) {
      c->buffer.erase(0, c->head_size + c->body_size);
      c->first_byte.reset();
      c->continue_sent = false;
      c->last_active = Clock::now();
    } else {
      ::close(c->fd);
    }
    lock.lock();
    if (keep) {
      returned_.push_back(std::move(c));
    } else {
      closed_addresses_.push_back(c->address);
    }
    --busy_;
    Wake();
  }
}

namespace {

bool SendAll(int fd, const std::string& bytes, std::chrono::milliseconds timeout) {
  const auto deadline = Clock::now() + timeout;
  for (std::size_t sent = 0; sent < bytes.size();) {
    const ssize_t n = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
    if (n > 0) {
      sent += static_cast<std::size_t>(n);
      continue;
    }
    if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) return false;
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    pollfd p{fd, POLLOUT, 0};
    if (left.count() <= 0 || ::poll(&p, 1, static_cast<int>(left.count())) <= 0) return false;
  }
  return true;
}

}  // namespace

void HttpFront::Answer(Connection& c) {
  c.request.body = c.buffer.substr(c.head_size, c.body_size);
  c.request.remote_addr = c.address;
  HttpResponse response;
  try {
    handler_(c.request, response);
  } catch (...) {
    response = refusal_(500, c.request.path);
  }
  c.keep = c.request.keep_alive && !stopping_;
  c.keep =
      SendAll(c.fd, HttpMessage::Serialize(response, c.keep), settings_.write_timeout) && c.keep;
}

void HttpFront::Refuse(Connection& c, int status) {
  const HttpResponse response = refusal_(status, c.request.path.empty() ? "/" : c.request.path);
  const std::string bytes = HttpMessage::Serialize(response, false);
  ::send(c.fd, bytes.data(), bytes.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
}

void HttpFront::Sweep() {
  const auto now = Clock::now();
  std::vector<int> late, idle;
  for (const auto& [fd, c] : waiting_) {
    if (c->first_byte && now - *c->first_byte > settings_.request_deadline)
      late.push_back(fd);
    else if (!c->first_byte && now - c->last_active > settings_.idle_timeout)
      idle.push_back(fd);
  }
  for (int fd : late) {
    auto c = std::move(waiting_[fd]);
    waiting_.erase(fd);
    Refuse(*c, 408);
    Close(std::move(c));
  }
  for (int fd : idle) {
    auto c = std::move(waiting_[fd]);
    waiting_.erase(fd);
    Close(std::move(c));
  }
}

void HttpFront::Close(std::unique_ptr<Connection> c) {
  if (!c) return;
  ::epoll_ctl(epoll_, EPOLL_CTL_DEL, c->fd, nullptr);
  ::close(c->fd);
  if (--per_address_[c->address] <= 0) per_address_.erase(c->address);
}

}  // namespace backend
