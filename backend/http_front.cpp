#include "backend/http_front.h"

#include <poll.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "backend/tcp_sockets.h"
#include "engine/log/log.h"

namespace backend {
namespace {

using Clock = std::chrono::steady_clock;

std::int64_t NowNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch())
      .count();
}

// Who may touch a connection: nobody while it waits for bytes (Armed), the one thread that
// claimed it (Owned; Again when bytes came meanwhile, so that the owner reads once more before
// it lets go), nobody but the next thread woken, which closes it (Swept: the sweep cut it off
// and shut the socket down, which wakes that thread), or nobody at all (Closed).
enum State : int { kArmed, kOwned, kAgain, kSwept, kClosed };

constexpr int kSlowPriority = 3;         // nice steps below the workers
constexpr unsigned kWaitingWorkers = 8;  // inside epoll_wait at once

}  // namespace

struct HttpFront::Connection {
  int fd = -1;
  std::string address;
  std::atomic<int> state{kClosed};
  // Read by the sweep while the connection waits; 0: no byte of a request yet.
  std::atomic<std::int64_t> first_byte_ns{0};
  std::atomic<std::int64_t> last_active_ns{NowNs()};
  std::string buffer;
  bool continue_sent = false;
  bool keep = true;
  bool unread = false;  // reading stopped at the size cap, with bytes perhaps left
  HttpRequest request;
  std::size_t head_size = 0;
  std::size_t body_size = 0;
};

HttpFront::HttpFront(Settings settings, Handler handler, Refusal refusal, Slow slow)
    : settings_(settings),
      handler_(std::move(handler)),
      refusal_(std::move(refusal)),
      slow_(std::move(slow)) {
  sem_init(&waiting_, 0, kWaitingWorkers);
}

HttpFront::~HttpFront() {
  sem_destroy(&waiting_);
  for (auto& [key, c] : connections_) ::close(c->fd);
  if (listener_ >= 0) ::close(listener_);
  if (epoll_ >= 0) ::close(epoll_);
  if (wake_ >= 0) ::close(wake_);
  if (finished_ >= 0) ::close(finished_);
}

int HttpFront::Bind(const std::string& host, int port) {
  int bound_port = -1;
  listener_ = TcpSockets::Listen(host, port, bound_port);
  if (listener_ < 0) return -1;
  epoll_ = ::epoll_create1(EPOLL_CLOEXEC);
  wake_ = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  finished_ = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  epoll_event e{};
  e.events = EPOLLIN | EPOLLONESHOT;
  e.data.ptr = &listener_;
  ::epoll_ctl(epoll_, EPOLL_CTL_ADD, listener_, &e);
  e.events = EPOLLIN;  // level-triggered and never read: it wakes every worker in turn
  e.data.ptr = &finished_;
  ::epoll_ctl(epoll_, EPOLL_CTL_ADD, finished_, &e);
  return bound_port;
}

void HttpFront::Stop() {
  stopping_ = true;
  const std::uint64_t one = 1;
  [[maybe_unused]] auto n = ::write(wake_, &one, sizeof one);
}

void HttpFront::Run() {
  // Below the workers, so that however many slow requests arrive, the quick ones get the
  // processor first.
  if (slow_)
    slow_work_ =
        std::make_unique<WorkQueue>(settings_.slow_workers, kSlowPriority, settings_.slow_queue);
  for (int i = 0; i < std::max(settings_.workers, 1); ++i)
    workers_.emplace_back([this] { Work(); });
  while (!stopping_) {
    pollfd p{wake_, POLLIN, 0};
    ::poll(&p, 1, 100);
    Sweep(false);
  }
  {
    std::lock_guard lock(listener_mutex_);
    ::epoll_ctl(epoll_, EPOLL_CTL_DEL, listener_, nullptr);
    ::close(listener_);
    listener_ = -1;
  }
  std::size_t in_flight = 0;
  {
    std::lock_guard lock(table_mutex_);
    for (const auto& [key, c] : connections_)
      if (c->state == kOwned || c->state == kAgain || c->first_byte_ns != 0) ++in_flight;
  }
  engine::log::info("account-server: no new connections; finishing " + std::to_string(in_flight) +
                    " requests in flight");
  // Connections between requests are closed; a request being answered is finished, and one
  // still arriving is read on until its deadline (the sweep answers it 408 then). Each closes
  // after its answer, so the drain is over when no connection is left.
  while (Sweep(true) > 0) {
    pollfd p{finished_, POLLIN, 0};
    ::poll(&p, 1, 10);
  }
  const std::uint64_t one = 1;
  [[maybe_unused]] auto n = ::write(finished_, &one, sizeof one);
  for (auto& t : workers_) t.join();
  workers_.clear();
  slow_work_.reset();
}

void HttpFront::Work() {
  for (;;) {
    epoll_event e{};
    // One event at a time, so that no worker sits on connections another could serve.
    while (sem_wait(&waiting_) != 0) {
    }
    const int n = ::epoll_wait(epoll_, &e, 1, -1);
    sem_post(&waiting_);
    if (n != 1) continue;
    if (e.data.ptr == &finished_) {
      return;
    } else if (e.data.ptr == &listener_) {
      Accept();
    } else {
      Serve(static_cast<Connection*>(e.data.ptr));
    }
  }
}

void HttpFront::AnswerSlow(Connection* c) {
  Answer(*c);
  if (!Finish(*c))
    Destroy(c);
  else if (Continue(c))
    Read(c);
}

void HttpFront::Accept() {
  std::lock_guard listener_lock(listener_mutex_);
  if (listener_ < 0) return;
  for (;;) {
    std::string address;
    const int fd = TcpSockets::Accept(listener_, address);
    if (fd < 0) break;
    bool refused = false;
    Connection* c = nullptr;
    {
      std::lock_guard lock(table_mutex_);
      std::unique_ptr<Connection> owned;
      if (spare_.empty()) {
        owned = std::make_unique<Connection>();
      } else {
        owned = std::move(spare_.back());
        spare_.pop_back();
      }
      c = owned.get();
      c->fd = fd;
      c->address = std::move(address);
      c->first_byte_ns = 0;
      c->last_active_ns = NowNs();
      c->buffer.clear();
      c->continue_sent = false;
      c->keep = true;
      c->unread = false;
      c->request = HttpRequest{};
      connections_.emplace(c, std::move(owned));
      const int held = ++per_address_[c->address];
      refused = stopping_ || (held > settings_.connections_per_address &&
                              !(settings_.uncapped && settings_.uncapped(c->address)));
    }
    if (refused) {
      Refuse(*c, 503);
      Destroy(c);
      continue;
    }
    // Registered once for its life, edge-triggered: bytes arriving wake one worker, and no
    // call re-arms the connection after each request. Adding it reports bytes already there.
    c->state = kArmed;
    epoll_event e{};
    e.events = EPOLLIN | EPOLLET;
    e.data.ptr = c;
    ::epoll_ctl(epoll_, EPOLL_CTL_ADD, fd, &e);
  }
  epoll_event e{};
  e.events = EPOLLIN | EPOLLONESHOT;
  e.data.ptr = &listener_;
  ::epoll_ctl(epoll_, EPOLL_CTL_MOD, listener_, &e);
}

// An event names a connection object, which may have been closed (and even reused) since the
// event was queued: its state alone says what to do, and objects are never freed while the
// workers run, so a late event costs one read that finds nothing at worst.
void HttpFront::Serve(Connection* c) {
  for (int s = c->state.load();;) {
    if (s == kArmed && c->state.compare_exchange_weak(s, kOwned)) break;
    // The owner reads again before it lets go.
    if (s == kOwned && c->state.compare_exchange_weak(s, kAgain)) return;
    if (s == kSwept && c->state.compare_exchange_weak(s, kClosed)) {
      Destroy(c);
      return;
    }
    if (s == kAgain || s == kClosed) return;
  }
  Read(c);
}

void HttpFront::Read(Connection* c) {
  do {
    char chunk[16 * 1024];
    for (;;) {
      const ssize_t n = ::recv(c->fd, chunk, sizeof chunk, 0);
      if (n > 0) {
        if (c->buffer.empty() && c->first_byte_ns == 0) c->first_byte_ns = NowNs();
        c->buffer.append(chunk, static_cast<std::size_t>(n));
        // A short read drained the socket; bytes arriving later wake a worker anyway, so no
        // read is spent on hearing "nothing more" for every request.
        if (static_cast<std::size_t>(n) < sizeof chunk) break;
        c->unread = c->buffer.size() > settings_.max_head + settings_.max_body + 1;
        if (c->unread) break;
        continue;
      }
      if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK)) {
        Destroy(c);
        return;
      }
      break;
    }
    c->last_active_ns = NowNs();
  } while (Continue(c));
}

// Answers the requests whole in the buffer in turn, then lets the connection wait again; true
// when it is to be read again first.
bool HttpFront::Continue(Connection* c) {
  for (;;) {
    if (c->buffer.empty()) return Release(c);
    const auto head = HttpMessage::ParseHead(c->buffer, settings_.max_head, c->request,
                                             c->head_size, c->body_size);
    int refusal = 0;
    if (head == HttpMessage::Head::TooLarge) refusal = 431;
    if (head == HttpMessage::Head::Bad) refusal = 400;
    if (head == HttpMessage::Head::Complete && c->body_size > settings_.max_body) refusal = 413;
    if (refusal != 0) {
      Refuse(*c, refusal);
      Destroy(c);
      return false;
    }
    if (head == HttpMessage::Head::Incomplete || c->buffer.size() < c->head_size + c->body_size) {
      if (head == HttpMessage::Head::Complete && !c->continue_sent &&
          c->request.Header("expect") == "100-continue") {
        static constexpr char kContinue[] = "HTTP/1.1 100 Continue\r\n\r\n";
        ::send(c->fd, kContinue, sizeof kContinue - 1, MSG_NOSIGNAL | MSG_DONTWAIT);
        c->continue_sent = true;
      }
      return Release(c);
    }
    if (slow_ && slow_(c->request)) {
      if (slow_work_->Push([this, c] { AnswerSlow(c); })) return false;
      Refuse(*c, 503);
      Destroy(c);
      return false;
    }
    Answer(*c);
    if (!Finish(*c)) {
      Destroy(c);
      return false;
    }
  }
}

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
  c.keep = TcpSockets::SendAll(c.fd, HttpMessage::Serialize(response, c.keep),
                               settings_.write_timeout) &&
           c.keep;
}

// After an answer: false when the connection is to close, else ready for the next request.
bool HttpFront::Finish(Connection& c) {
  if (!c.keep) return false;
  c.buffer.erase(0, c.head_size + c.body_size);
  // A request sent right behind the last has its deadline from now.
  c.first_byte_ns = c.buffer.empty() ? 0 : NowNs();
  c.last_active_ns = NowNs();
  c.continue_sent = false;
  return true;
}

bool HttpFront::Release(Connection* c) {
  if (c->unread) {
    c->unread = false;
    return true;
  }
  // Once armed, another worker may own it at once.
  int expected = kOwned;
  if (c->state.compare_exchange_strong(expected, kArmed)) return false;
  c->state = kOwned;  // bytes came while it was owned: no event will tell of them again
  return true;
}

void HttpFront::Refuse(Connection& c, int status) {
  const HttpResponse response = refusal_(status, c.request.path.empty() ? "/" : c.request.path);
  const std::string bytes = HttpMessage::Serialize(response, false);
  ::send(c.fd, bytes.data(), bytes.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
}

std::size_t HttpFront::Sweep(bool draining) {
  const std::int64_t now = NowNs();
  const std::int64_t deadline =
      std::chrono::duration_cast<std::chrono::nanoseconds>(settings_.request_deadline).count();
  const std::int64_t idle =
      std::chrono::duration_cast<std::chrono::nanoseconds>(settings_.idle_timeout).count();
  std::lock_guard lock(table_mutex_);
  for (auto& [key, c] : connections_) {
    const std::int64_t first = c->first_byte_ns;
    const bool late = first != 0 && now - first > deadline;
    if (!late && !(first == 0 && (draining || now - c->last_active_ns > idle))) continue;
    int expected = kArmed;
    if (!c->state.compare_exchange_strong(expected, kSwept)) continue;
    if (late) Refuse(*c, 408);
    // Wakes a worker for it, which closes it; the sweep closes nothing itself, so no
    // descriptor can be reused under a worker's feet.
    ::shutdown(c->fd, SHUT_RDWR);
  }
  return connections_.size();
}

void HttpFront::Destroy(Connection* c) {
  std::unique_ptr<Connection> owned;
  {
    std::lock_guard lock(table_mutex_);
    auto it = connections_.find(c);
    if (it == connections_.end()) return;
    owned = std::move(it->second);
    connections_.erase(it);
    if (--per_address_[c->address] <= 0) per_address_.erase(c->address);
  }
  // Closed before the descriptor goes, so that no late event claims it; the object is kept
  // for a later connection, since a worker may still hold an event naming it.
  c->state = kClosed;
  ::epoll_ctl(epoll_, EPOLL_CTL_DEL, c->fd, nullptr);
  ::close(c->fd);
  std::lock_guard lock(table_mutex_);
  spare_.push_back(std::move(owned));
}

}  // namespace backend
