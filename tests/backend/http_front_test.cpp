#include "backend/http_front.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "tests/backend/loopback_client.h"

namespace {

// Requests being answered when the stop comes (one on a worker, one of the slow kind, such as
// a sign-in waiting for its password check, on a thread of its own) are answered in full, on
// keep-alive connections that are then closed, and Run returns once they are. The handler
// holds both until the test has stopped the front.
TEST(HttpFrontDrain, RequestsBeingAnsweredWhenTheStopComesAreAnswered) {
  std::mutex mutex;
  std::condition_variable changed;
  int entered = 0;
  bool released = false;
  backend::HttpFront::Settings settings;
  settings.workers = 2;
  settings.slow_workers = 1;
  backend::HttpFront front(
      settings,
      [&](const backend::HttpRequest& req, backend::HttpResponse& res) {
        std::unique_lock lock(mutex);
        ++entered;
        changed.notify_all();
        changed.wait(lock, [&] { return released; });
        res.status = 200;
        res.body = req.method;
        res.content_type = "text/plain";
      },
      [](int status, const std::string&) {
        backend::HttpResponse res;
        res.status = status;
        return res;
      },
      [](const backend::HttpRequest& req) { return req.method == "POST"; });
  const int port = front.Bind("127.0.0.1", 0);
  ASSERT_GT(port, 0);
  std::thread serving([&] { front.Run(); });

  std::vector<int> fds;
  for (const char* request : {"GET /quick HTTP/1.1\r\nHost: x\r\n\r\n",
                              "POST /slow HTTP/1.1\r\nHost: x\r\nContent-Length: 0\r\n\r\n"}) {
    fds.push_back(backend_test::LoopbackClient("127.0.0.2", port).Connect());
    ASSERT_GE(fds.back(), 0);
    const std::string bytes = request;
    ASSERT_EQ(::send(fds.back(), bytes.data(), bytes.size(), MSG_NOSIGNAL),
              static_cast<ssize_t>(bytes.size()));
  }
  bool both_in = false;
  {
    std::unique_lock lock(mutex);
    both_in = changed.wait_for(lock, std::chrono::seconds(20), [&] { return entered == 2; });
  }
  EXPECT_TRUE(both_in) << "the requests never reached the handler";
  front.Stop();
  {
    std::lock_guard lock(mutex);
    released = true;
  }
  changed.notify_all();
  const char* bodies[] = {"GET", "POST"};
  for (std::size_t i = 0; i < fds.size(); ++i) {
    const std::string answer = backend_test::LoopbackClient::Receive(fds[i]);
    EXPECT_EQ(answer.rfind("HTTP/1.1 200", 0), 0u) << answer;
    EXPECT_NE(answer.find("Connection: close"), std::string::npos) << answer;
    EXPECT_EQ(answer.substr(answer.size() - std::string(bodies[i]).size()), bodies[i]);
    ::close(fds[i]);
  }
  serving.join();
}

using backend_test::LoopbackClient;

// A front whose POSTs are slow: each waits at a gate the test opens. One worker, one slow
// thread, one slow request waiting at most.
class SlowLane : public ::testing::Test {
 protected:
  void SetUp() override {
    backend::HttpFront::Settings settings;
    settings.workers = 1;
    settings.slow_workers = 1;
    settings.slow_queue = 1;
    front_ = std::make_unique<backend::HttpFront>(
        settings,
        [this](const backend::HttpRequest& req, backend::HttpResponse& res) {
          if (req.method == "POST") {
            std::unique_lock lock(mutex_);
            ++entered_;
            changed_.notify_all();
            changed_.wait(lock, [this] { return open_; });
          }
          res.body = req.method + " " + req.body;
        },
        [](int status, const std::string&) {
          backend::HttpResponse res;
          res.status = status;
          return res;
        },
        [](const backend::HttpRequest& req) { return req.method == "POST"; });
    port_ = front_->Bind("127.0.0.1", 0);
    ASSERT_GT(port_, 0);
    thread_ = std::thread([this] { front_->Run(); });
  }
  void TearDown() override {
    Open();
    front_->Stop();
    thread_.join();
  }
  void Open() {
    std::lock_guard lock(mutex_);
    open_ = true;
    changed_.notify_all();
  }
  void WaitEntered(int count) {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return entered_ >= count; });
  }
  // A POST sent on a connection of its own, its answer read later.
  int Post(const std::string& body) const {
    const int fd = LoopbackClient("127.0.0.2", port_).Connect();
    const std::string request =
        "POST /slow HTTP/1.1\r\nHost: x\r\nContent-Length: " + std::to_string(body.size()) +
        "\r\n\r\n" + body;
    ::send(fd, request.data(), request.size(), MSG_NOSIGNAL);
    return fd;
  }
  static std::string Answer(int fd) {
    const std::string got = LoopbackClient::Receive(fd, [](const std::string& text) {
      const auto head = text.find("\r\n\r\n");
      return head != std::string::npos && text.size() > head + 4;
    });
    ::close(fd);
    return got;
  }

  std::unique_ptr<backend::HttpFront> front_;
  int port_ = 0;
  std::thread thread_;
  std::mutex mutex_;
  std::condition_variable changed_;
  int entered_ = 0;
  bool open_ = false;
};

// Slow requests filling their own threads and queue hold no worker: a quick request is still
// answered; one slow request more is refused 503; the held ones are answered once they finish.
TEST_F(SlowLane, SlowRequestsTakeNoWorkerAndTheirFullQueueRefuses) {
  const int running = Post("first");
  WaitEntered(1);
  const int waiting = Post("second");
  // The worker takes connections in the order they became readable, so once the GET sent
  // after the second POST is answered, that POST is in the queue.
  auto quick = LoopbackClient("127.0.0.3", port_).Send("GET", "/quick");
  ASSERT_TRUE(quick.has_value());
  EXPECT_EQ(quick->status, 200);
  EXPECT_EQ(quick->body, "GET ");
  const int refused = Post("third");
  EXPECT_EQ(Answer(refused).rfind("HTTP/1.1 503", 0), 0u);
  Open();
  const std::string first = Answer(running);
  const std::string second = Answer(waiting);
  EXPECT_EQ(first.rfind("HTTP/1.1 200", 0), 0u) << first;
  EXPECT_NE(first.find("POST first"), std::string::npos) << first;
  EXPECT_EQ(second.rfind("HTTP/1.1 200", 0), 0u) << second;
  EXPECT_NE(second.find("POST second"), std::string::npos) << second;
}

}  // namespace
