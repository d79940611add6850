/*
 * Runs queued jobs on a fixed set of threads. Push and the workers share jobs_ and closing_ under
 * mutex_, and ready_ wakes a sleeping worker for a new job or for closing. Close joins the
 * workers, so a job must not call it.
 */
#include "backend/work_queue.h"

#include <algorithm>

#include "backend/thread_priority.h"

namespace backend {

WorkQueue::WorkQueue(int threads, int lower_priority_steps, std::size_t capacity)
    : capacity_(capacity) {
  // Workers may start before this loop ends; they use only members declared ahead of threads_,
  // which are already built.
  for (int i = 0; i < std::max(threads, 1); ++i)
    threads_.emplace_back([this, lower_priority_steps] { Work(lower_priority_steps); });
}

WorkQueue::~WorkQueue() {
  Close();
}

bool WorkQueue::Push(Job job) {
  {
    std::lock_guard lock(mutex_);
    if (closing_ || jobs_.size() >= capacity_) return false;
    jobs_.push_back(std::move(job));
  }
  ready_.notify_one();
  return true;
}

void WorkQueue::Close() {
  {
    std::lock_guard lock(mutex_);
    closing_ = true;
  }
  ready_.notify_all();
  for (auto& t : threads_)
    if (t.joinable()) t.join();
}

void WorkQueue::Work(int lower_priority_steps) {
  ThreadPriority::Lower(lower_priority_steps);
  std::unique_lock lock(mutex_);
  for (;;) {
    ready_.wait(lock, [this] { return !jobs_.empty() || closing_; });
    // Reached with no jobs only when closing, so waiting jobs are still run first.
    if (jobs_.empty()) return;
    Job job = std::move(jobs_.front());
    jobs_.pop_front();
    lock.unlock();
    // Runs unlocked, so other workers can take jobs and the job itself may call Push.
    job();
    job = nullptr;  // what it holds goes before the next wait
    lock.lock();
  }
}

}  // namespace backend
