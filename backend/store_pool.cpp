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

// Numbers the threads that use a pool, in the order they first do.
std::size_t ThreadNumber() {
  static std::atomic<std::size_t> next{0};
  thread_local const std::size_t number = next++;
  return number;
}

}  // namespace

StorePool::StorePool(Factory factory, std::size_t size)
    : factory_(std::move(factory)), size_(size), places_(new Place[size]) {}

StorePool::~StorePool() {
  for (std::size_t i = 0; i < size_; ++i) delete places_[i].store.exchange(nullptr);
}

StorePool::Place& StorePool::Mine() {
  return places_[ThreadNumber() % size_];
}

AccountStore* StorePool::TakeFromAnyPlace() {
  for (std::size_t i = 0; i < size_; ++i)
    if (AccountStore* store = places_[i].store.exchange(nullptr)) return store;
  return nullptr;
}

std::unique_ptr<StorePool> StorePool::Open(Factory factory, std::size_t size, std::string* error) {
  std::unique_ptr<StorePool> pool(new StorePool(std::move(factory), size > 0 ? size : 1));
  auto first = pool->factory_(error);
  if (!first) return nullptr;
  pool->idle_.push_back(std::move(first));
  pool->opened_ = 1;
  return pool;
}

StorePool::Lease StorePool::Acquire() {
  if (AccountStore* store = Mine().store.exchange(nullptr))
    return Lease(*this, std::unique_ptr<AccountStore>(store));
  std::unique_lock lock = LockBriefly(mutex_);
  // Counted before the places are searched: a connection put in a place from now on is seen
  // to be awaited and comes by the list instead (see Return).
  ++waiting_;
  for (;;) {
    if (!idle_.empty()) {
      auto store = std::move(idle_.back());
      idle_.pop_back();
      --waiting_;
      return Lease(*this, std::move(store));
    }
    if (opened_ < size_) break;
    if (AccountStore* store = TakeFromAnyPlace()) {
      --waiting_;
      return Lease(*this, std::unique_ptr<AccountStore>(store));
    }
    returned_.wait(lock);
  }
  --waiting_;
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
  if (waiting_ == 0) {
    Place& mine = Mine();
    AccountStore* empty = nullptr;
    if (mine.store.compare_exchange_strong(empty, store.get())) {
      store.release();
      if (waiting_ == 0) return;
      // A thread began to wait meanwhile and may have searched the places already.
      store.reset(mine.store.exchange(nullptr));
      if (!store) return;  // taken by then
    }
  }
  {
    const auto lock = LockBriefly(mutex_);
    idle_.push_back(std::move(store));
  }
  returned_.notify_one();
}

}  // namespace backend
