/*
 * Runs posted jobs one at a time, in order, on a single thread that lives as long as the queue.
 * Post, Work and the destructor share jobs_ and the flags under mutex_.
 */
#include "backend/mail_queue.h"

#include "engine/log/log.h"

namespace backend {

MailQueue::MailQueue(std::size_t capacity) : capacity_(capacity) {
  thread_ = std::thread([this] { Work(); });
}

MailQueue::~MailQueue() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  thread_.join();
}

bool MailQueue::Post(std::function<void()> job) {
  {
    std::lock_guard lock(mutex_);
    // Counts only waiting jobs: the one running has already left jobs_.
    if (jobs_.size() >= capacity_) {
      engine::log::error("account-server: the e-mail queue is full; a message was dropped");
      return false;
    }
    jobs_.push_back(std::move(job));
  }
  wake_.notify_one();
  return true;
}

void MailQueue::WaitIdle() {
  std::unique_lock lock(mutex_);
  idle_.wait(lock, [this] { return jobs_.empty() && !running_job_; });
}

void MailQueue::Work() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
    if (jobs_.empty()) return;  // stopping, and nothing left
    auto job = std::move(jobs_.front());
    jobs_.pop_front();
    // Set before the lock is released, or WaitIdle could see an empty queue while its last job
    // still runs.
    running_job_ = true;
    // The job runs unlocked, so Post need not wait for it.
    lock.unlock();
    try {
      job();
    } catch (const std::exception& e) {
      engine::log::error(std::string("account-server: an e-mail job failed: ") + e.what());
    }
    lock.lock();
    running_job_ = false;
    if (jobs_.empty()) idle_.notify_all();
  }
}

}  // namespace backend
