#include "backend/store_pool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

#include "backend/sqlite_store.h"
#include "tests/backend/temp_folder.h"

namespace {

// A pool over one SQLite file that counts the connections it opens.
class StorePoolTest : public ::testing::Test {
 protected:
  void SetUp() override { std::filesystem::create_directories(folder_); }
  void TearDown() override {
    pool_.reset();
    std::filesystem::remove_all(folder_);
  }
  void Open(std::size_t size) {
    std::string error;
    pool_ = backend::StorePool::Open(
        [this](std::string* why) -> std::unique_ptr<backend::AccountStore> {
          ++opened_;
          return backend::SqliteStore::Open(folder_ / "pool.sqlite3", why);
        },
        size, &error);
    ASSERT_TRUE(pool_) << error;
  }

  std::filesystem::path folder_ = backend_test::TempFolder("store-pool-");
  std::unique_ptr<backend::StorePool> pool_;
  std::atomic<int> opened_{0};
};

// A connection given back reaches a thread that waits for one: with a single connection, each
// of two threads in turn holds it while the other asks for it, and neither is left waiting,
// nor is a second connection opened.
TEST_F(StorePoolTest, AWaitingThreadGetsTheConnectionAnotherThreadGivesBack) {
  Open(1);
  std::atomic<int> turn{0};
  auto take_turns = [&](int me) {
    for (int round = 0; round < 200; ++round) {
      while (turn.load() % 2 != me) std::this_thread::yield();
      auto lease = pool_->Acquire();
      ++turn;  // the other thread asks now, while this one still holds the connection
      std::this_thread::yield();
    }
  };
  std::thread a(take_turns, 0);
  std::thread b(take_turns, 1);
  a.join();
  b.join();
  EXPECT_EQ(turn.load(), 400);
  EXPECT_EQ(opened_.load(), 1);
}

// Many threads over fewer connections: never more opened than the pool's size, and never one
// leased to two threads at once.
TEST_F(StorePoolTest, NoConnectionIsLeasedTwiceAndNoMoreThanTheSizeAreOpened) {
  Open(3);
  std::mutex mutex;
  std::map<backend::AccountStore*, int> holders;
  std::atomic<bool> shared{false};
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t)
    threads.emplace_back([&] {
      for (int i = 0; i < 300; ++i) {
        auto lease = pool_->Acquire();
        {
          std::lock_guard lock(mutex);
          if (++holders[&*lease] > 1) shared = true;
        }
        std::this_thread::yield();
        std::lock_guard lock(mutex);
        --holders[&*lease];
      }
    });
  for (auto& t : threads) t.join();
  EXPECT_FALSE(shared.load());
  EXPECT_LE(opened_.load(), 3);
  EXPECT_LE(holders.size(), 3u);
}

}  // namespace
