#include "backend/work_queue.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <vector>

namespace {

// One thread held by a first job: two more wait, a third is refused; once the thread is let
// go, Close returns only after the waiting jobs ran, in the order they came; a closed queue
// takes nothing.
TEST(WorkQueue, RefusesPastItsCapacityAndRunsEveryWaitingJobInOrderBeforeClosing) {
  std::mutex mutex;
  std::condition_variable changed;
  bool started = false;
  bool released = false;
  std::vector<int> ran;
  backend::WorkQueue queue(1, 0, 2);
  ASSERT_TRUE(queue.Push([&] {
    std::unique_lock lock(mutex);
    started = true;
    changed.notify_all();
    changed.wait(lock, [&] { return released; });
    ran.push_back(0);
  }));
  {
    std::unique_lock lock(mutex);
    changed.wait(lock, [&] { return started; });
  }
  for (int i = 1; i <= 2; ++i)
    EXPECT_TRUE(queue.Push([&, i] {
      std::lock_guard lock(mutex);
      ran.push_back(i);
    }));
  EXPECT_FALSE(queue.Push([&] { ran.push_back(99); }));
  {
    std::lock_guard lock(mutex);
    released = true;
  }
  changed.notify_all();
  queue.Close();
  EXPECT_EQ(ran, (std::vector<int>{0, 1, 2}));
  EXPECT_FALSE(queue.Push([] {}));
}

}  // namespace
