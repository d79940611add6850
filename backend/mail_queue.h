#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace backend {

// Work done after the answer has gone out (looking up the account and writing a recovery
// e-mail), on one thread of its own, so the answer takes as long whoever asked. Bounded: when
// full, a job is dropped with a log line rather than queued without end.
class MailQueue {
 public:
  explicit MailQueue(std::size_t capacity = 1024);
  ~MailQueue();  // finishes the queued jobs
  MailQueue(const MailQueue&) = delete;
  MailQueue& operator=(const MailQueue&) = delete;

  bool Post(std::function<void()> job);
  // Returns once every job posted before the call has run (tests read the outbox after it).
  void WaitIdle();

 private:
  void Work();

  std::size_t capacity_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable idle_;
  std::deque<std::function<void()>> jobs_;
  bool running_job_ = false;
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace backend
