#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {

// Work that must not stall a frame (encoding, file writes) runs here on one worker thread; what
// it hands back runs on the main thread when the frame loop polls, once a frame. The worker
// starts with the first piece of work.
class WorkQueue {
 public:
  // Runs on the worker and returns what then runs on the main thread (may be empty).
  using Work = std::function<std::function<void()>()>;

  WorkQueue() = default;
  // Work under way is finished; what it hands back is dropped with the run.
  ~WorkQueue();
  WorkQueue(const WorkQueue&) = delete;
  WorkQueue& operator=(const WorkQueue&) = delete;

  void post(Work work);
  // Runs what finished work handed back. Main thread only.
  void poll();
  // Work queued, running, or finished and not yet handed back.
  std::size_t pending() const;
  // Blocks until the worker has nothing left to do; what it handed back still runs in `poll`.
  void wait_idle();

 private:
  void run();

  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable idle_;
  std::deque<Work> queue_;
  std::vector<std::function<void()>> done_;
  bool busy_ = false;
  bool stop_ = false;
  std::thread worker_;
};

}  // namespace engine
