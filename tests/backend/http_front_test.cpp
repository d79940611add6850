#include "backend/http_front.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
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

}  // namespace
