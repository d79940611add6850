#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace backend_test {

// A PostgreSQL server of the test's own: `initdb` into a temporary folder, started on a free
// loopback port, stopped and removed at the end. Run as the unprivileged user "nobody" when
// the test runs as root (PostgreSQL refuses root). Needs the Debian `postgresql` binaries.
class TestPostgres {
 public:
  // Nothing, with `why` set, when the binaries are missing or the server does not start.
  static std::unique_ptr<TestPostgres> Start(std::string* why);
  ~TestPostgres();
  TestPostgres(const TestPostgres&) = delete;
  TestPostgres& operator=(const TestPostgres&) = delete;

  // A libpq connection string for the database "postgres".
  std::string url() const;
  int port() const { return port_; }
  // Stops the server (fast shutdown: connections are cut) and starts it again on its port.
  bool Stop();
  bool Restart();
  // Runs one SQL text through psql and returns its output (unaligned, tuples only).
  std::string Query(const std::string& sql) const;

 private:
  TestPostgres() = default;
  bool PgCtl(const std::vector<std::string>& args) const;
  int RunAsOwner(const std::vector<std::string>& args, std::string* output = nullptr) const;

  std::filesystem::path bin_;
  std::filesystem::path root_;
  std::filesystem::path data_;
  int port_ = 0;
  bool running_ = false;
};

}  // namespace backend_test
