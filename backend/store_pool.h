#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "backend/account_store.h"

namespace backend {

// Database connections shared by the server's threads: each request leases one for as long as
// it needs it, so requests run side by side and never share a connection. At most `size` are
// opened, on demand; a thread that finds none free waits for one. A thread's connection goes
// back to a place of the thread's own, where the thread finds it again without a lock, and
// with its statements and pages still warm in that processor's cache; a thread that finds no
// connection anywhere else takes one from another thread's place.
class StorePool {
 public:
  using Factory = std::function<std::unique_ptr<AccountStore>(std::string* error)>;

  class Lease {
   public:
    Lease(StorePool& pool, std::unique_ptr<AccountStore> store)
        : pool_(&pool), store_(std::move(store)) {}
    ~Lease() {
      if (store_) pool_->Return(std::move(store_));
    }
    Lease(Lease&& other) noexcept = default;
    Lease(const Lease&) = delete;
    Lease& operator=(const Lease&) = delete;
    AccountStore* operator->() const { return store_.get(); }
    AccountStore& operator*() const { return *store_; }

   private:
    StorePool* pool_;
    std::unique_ptr<AccountStore> store_;
  };

  // Opens the first connection at once (it applies the migrations), or fails with `error`.
  static std::unique_ptr<StorePool> Open(Factory factory, std::size_t size, std::string* error);

  ~StorePool();
  StorePool(const StorePool&) = delete;
  StorePool& operator=(const StorePool&) = delete;

  // Throws StoreError when a new connection cannot be opened.
  Lease Acquire();

 private:
  // One per cache line, so that threads returning to their own places do not slow each other.
  struct alignas(64) Place {
    std::atomic<AccountStore*> store{nullptr};
  };
  StorePool(Factory factory, std::size_t size);
  void Return(std::unique_ptr<AccountStore> store);
  Place& Mine();
  AccountStore* TakeFromAnyPlace();

  Factory factory_;
  std::size_t size_;
  std::mutex mutex_;
  std::condition_variable returned_;
  std::vector<std::unique_ptr<AccountStore>> idle_;
  std::size_t opened_ = 0;
  std::unique_ptr<Place[]> places_;  // `size_` of them, a thread's chosen by its number
  std::atomic<int> waiting_{0};      // threads in Acquire's locked part
};

}  // namespace backend
