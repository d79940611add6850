#pragma once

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
// opened, on demand; a thread that finds none free waits for one.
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

  // Throws StoreError when a new connection cannot be opened.
  Lease Acquire();

 private:
  StorePool(Factory factory, std::size_t size) : factory_(std::move(factory)), size_(size) {}
  void Return(std::unique_ptr<AccountStore> store);

  Factory factory_;
  std::size_t size_;
  std::mutex mutex_;
  std::condition_variable returned_;
  std::vector<std::unique_ptr<AccountStore>> idle_;
  std::size_t opened_ = 0;
};

}  // namespace backend
