#pragma once

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "backend/account_service.h"
#include "backend/password_hasher.h"
#include "backend/server_clock.h"

namespace backend {

// The reference account server: the account endpoints over HTTP on a loopback port, data in
// one SQLite file or a PostgreSQL database shared by several instances, e-mails written into
// an outbox folder.
class AccountServer {
 public:
  struct Options {
    std::string host = "127.0.0.1";
    int port = 0;  // 0 picks a free port
    std::filesystem::path data_dir;
    // A PostgreSQL connection string ("postgresql://..."; "postgresql://" alone takes the PG*
    // environment); empty keeps the data in DATA/accounts.sqlite3.
    std::string database;
    int workers = 32;      // requests served at once
    int hash_workers = 4;  // password checks at once
    int hash_queue = 8;    // password checks waiting; more are answered 503
    std::optional<std::filesystem::path> outbox_dir;  // default: data_dir/outbox
    PasswordHasher::Cost cost = PasswordHasher::Interactive();
    ServerClock clock = SystemClock();
    std::size_t max_body_bytes = 64 * 1024;
    // A request must arrive whole (headers and body) this soon after its first byte.
    std::chrono::milliseconds request_deadline{10'000};
    int connections_per_address = 64;
    // Proxies (addresses or networks, "10.0.0.0/8") whose X-Forwarded-For names the client
    // for the limits; their own connections are not capped per address.
    std::vector<std::string> trusted_proxies;
    bool log_requests = true;
  };

  // Opens the data and binds the port; nothing is served until `Run` or `Start`.
  static std::unique_ptr<AccountServer> Create(Options options, std::string* error);
  ~AccountServer();  // stops and joins
  AccountServer(const AccountServer&) = delete;
  AccountServer& operator=(const AccountServer&) = delete;

  // Serves on the calling thread until `Stop`.
  void Run();
  // Serves on a thread of its own (tests, benchmarks).
  void Start();
  // Safe from any thread; in-flight requests finish first.
  void Stop();

  int port() const;
  std::string url() const;
  const std::filesystem::path& outbox() const;
  AccountService& service();

 private:
  struct Impl;
  explicit AccountServer(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace backend
