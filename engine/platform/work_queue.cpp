/*
 * Passes work through a queue to one worker and its follow-ups back through done_, with mutex_
 * guarding the state both threads share.
 */
#include "engine/platform/work_queue.h"

namespace engine {

// run leaves its loop only once the queue is empty, so work still queued at this point is done
// before join returns.
WorkQueue::~WorkQueue() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  wake_.notify_all();
  if (worker_.joinable()) worker_.join();
}

void WorkQueue::post(Work work) {
  std::lock_guard lock(mutex_);
  queue_.push_back(std::move(work));
  if (!worker_.joinable()) worker_ = std::thread([this] { run(); });
  wake_.notify_one();
}

void WorkQueue::run() {
  std::unique_lock lock(mutex_);
  while (true) {
    wake_.wait(lock, [this] { return stop_ || !queue_.empty(); });
    if (queue_.empty()) return;  // stopping with nothing left
    Work work = std::move(queue_.front());
    queue_.pop_front();
    busy_ = true;
    lock.unlock();
    // Runs unlocked so that post and poll need not wait; busy_ keeps wait_idle blocked meanwhile.
    std::function<void()> then = work ? work() : nullptr;
    lock.lock();
    busy_ = false;
    if (then) done_.push_back(std::move(then));
    if (queue_.empty()) idle_.notify_all();
  }
}

void WorkQueue::poll() {
  std::vector<std::function<void()>> finished;
  {
    std::lock_guard lock(mutex_);
    if (done_.empty()) return;
    finished.swap(done_);
  }
  // The lock is released by now, so a callback may post.
  for (auto& then : finished) then();
}

std::size_t WorkQueue::pending() const {
  std::lock_guard lock(mutex_);
  return queue_.size() + (busy_ ? 1 : 0) + done_.size();
}

void WorkQueue::wait_idle() {
  std::unique_lock lock(mutex_);
  idle_.wait(lock, [this] { return queue_.empty() && !busy_; });
}

}  // namespace engine
