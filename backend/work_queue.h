#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <limits>
#include <mutex>
#include <thread>
#include <vector>

namespace backend {

// Jobs run in the order they came by threads of the queue's own, which run a few nice steps
// below the threads that hand the jobs in, so that however many jobs arrive, the work those
// threads do gets the processor first. A thread done with one job takes the next waiting one
// straight away, without sleeping. At most `capacity` jobs wait; Push refuses more, so a
// caller can answer "busy" instead of queueing without end. Close lets the threads finish
// every job waiting, then ends them.
class WorkQueue {
 public:
  using Job = std::function<void()>;

  WorkQueue(int threads, int lower_priority_steps,
            std::size_t capacity = std::numeric_limits<std::size_t>::max());
  ~WorkQueue();  // closes
  WorkQueue(const WorkQueue&) = delete;
  WorkQueue& operator=(const WorkQueue&) = delete;

  // False, and the job dropped, when `capacity` jobs wait already or the queue is closed.
  bool Push(Job job);
  // Returns once every job handed in has run and the threads have ended.
  void Close();
  int threads() const { return static_cast<int>(threads_.size()); }

 private:
  void Work(int lower_priority_steps);

  std::size_t capacity_;
  std::mutex mutex_;
  std::condition_variable ready_;
  std::deque<Job> jobs_;
  bool closing_ = false;
  std::vector<std::thread> threads_;
};

}  // namespace backend
