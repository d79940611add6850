#include "backend/store_pool.h"

#include "backend/store_error.h"

namespace backend {
namespace {

// The pool's lock is held for a few instructions, and every request takes it twice, so a
// thread that finds it taken tries again a little before it sleeps: falling asleep and being
// woken cost far more than the wait.
std::unique_lock<std::mutex> LockBriefly(std::mutex& mutex) {
  for (int i = 0; i < 100; ++i) {
    if (mutex.try_lock()) return std::unique_lock<std::mutex>(mutex, std::adopt_lock);
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#endif
  }
  return std::unique_lock<std::mutex>(mutex);
}

}  // namespace

std::unique_ptr<StorePool> StorePool::Open(Factory factory, std::size_t size, std::string* error) {
  std::unique_ptr<StorePool> pool(new StorePool(std::move(factory), size > 0 ? size : 1));
  auto first = pool->factory_(error);
  if (!first) return nullptr;
  pool->idle_.push_back(std::move(first));
  pool->opened_ = 1;
  return pool;
}

StorePool::Lease StorePool::Acquire() {
  std::unique_lock lock = LockBriefly(mutex_);
  returned_.wait(lock, [this] { return !idle_.empty() || opened_ < size_; });
  if (!idle_.empty()) {
    auto store = std::move(idle_.back());
    idle_.pop_back();
    return Lease(*this, std::move(store));
  }
  ++opened_;
  lock.unlock();
  std::string error;
  auto store = factory_(&error);
  if (!store) {
    lock.lock();
    --opened_;
    returned_.notify_one();
    throw StoreError(error);
  }
  return Lease(*this, std::move(store));
}

void StorePool::Return(std::unique_ptr<AccountStore> store) {
  {
    const auto lock = LockBriefly(mutex_);
    idle_.push_back(std::move(store));
  }
  returned_.notify_one();
}

}  // namespace backend
