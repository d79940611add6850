/*
 * Breaks the account server's surroundings while it works and checks what clients can rely on. One
 * test runs two server processes on one database, kills one while four threads write, and compares
 * the acknowledged writes with the stored rows. The other runs a server inside the test process,
 * stops its database and brings it back. Each test starts its own PostgreSQL and is skipped if
 * that fails.
 */
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <map>
#include <mutex>
#include <random>
#include <set>
#include <sstream>
#include <thread>
#include <vector>

#include "backend/account_server.h"
#include "engine/json/json.h"
#include "tests/backend/loopback_client.h"
#include "tests/backend/temp_folder.h"
#include "tests/backend/test_postgres.h"

// POSIX leaves this declaration to the program; it is handed to posix_spawn so that the server
// inherits the test's environment.
extern char** environ;

// Instances killed and the database restarted while clients keep writing. Traffic goes to
// loopback only and is bounded in count.
namespace {

using backend_test::LoopbackClient;
using backend_test::TempFolder;
using backend_test::TestPostgres;

// One `account_server` process on the test database; its port read from its first line.
struct Instance {
  pid_t pid = 0;
  int port = 0;
  std::filesystem::path data;

  // Starts the binary below GAME_BINARY_ROOT and returns true once it has printed its port, which
  // port 0 leaves to the system. A child that started but reported nothing usable within 20 s
  // stays in pid, so the destructor still ends it.
  bool Start(const std::string& database) {
    const char* root = std::getenv("GAME_BINARY_ROOT");
    if (!root) return false;
    const std::string binary = std::string(root) + "/backend/account_server";
    data = TempFolder("account-fault-");
    int out[2];
    if (::pipe(out) != 0) return false;
    posix_spawn_file_actions_t actions;
    // In the child, standard output becomes the write end of the pipe, and the read end is closed
    // because only the parent reads.
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    const std::string data_arg = data.string();
    const char* argv[] = {binary.c_str(),
                          "--port",
                          "0",
                          "--data",
                          data_arg.c_str(),
                          "--database",
                          database.c_str(),
                          "--hash-cost",
                          "minimal",
                          "--workers",
                          "8",
                          nullptr};
    const int spawned =
        posix_spawn(&pid, binary.c_str(), &actions, nullptr, const_cast<char**>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    std::string line;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // The parent has closed its own write end, so a child that exits early shows up as end of file
    // and breaks the loop at once rather than at the deadline.
    while (spawned == 0 && std::chrono::steady_clock::now() < deadline) {
      pollfd p{out[0], POLLIN, 0};
      if (::poll(&p, 1, 100) <= 0) continue;
      char c = 0;
      if (::read(out[0], &c, 1) != 1 || c == '\n') break;
      line += c;
    }
    ::close(out[0]);
    const auto colon = line.rfind(':');
    if (line.rfind("listening on", 0) != 0 || colon == std::string::npos) return false;
    // The last colon is taken because an address in the line may contain others: a line ending in
    // :41234 gives 41234.
    port = std::atoi(line.c_str() + colon + 1);
    return port > 0;
  }
  void Kill(int signal_number) {
    if (pid > 0) {
      ::kill(pid, signal_number);
      ::waitpid(pid, nullptr, 0);
      // Zero makes a second call do nothing, as when the destructor runs after a test has already
      // killed the instance; the process id may belong to another process by then.
      pid = 0;
    }
  }
  ~Instance() {
    Kill(SIGKILL);
    // With an error code remove_all reports a failure instead of throwing, which a destructor must
    // not do.
    std::error_code ec;
    std::filesystem::remove_all(data, ec);
  }
};

// The address is pasted in without escaping, so it must not contain quotes or backslashes.
std::string RegisterBody(const std::string& email) {
  return R"({"name":"Jogador","phone":"1","email":")" + email +
         R"(","password":"segredo1","hasAcceptedTerms":true})";
}

class ServerFaults : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string why;
    pg_ = TestPostgres::Start(&why);
    if (!pg_) GTEST_SKIP() << "no PostgreSQL for this test: " << why;
  }
  std::unique_ptr<TestPostgres> pg_;
};

// kill -9 of one instance while clients register and rename through both: every write that
// was acknowledged is in the database, the database checks clean, the other instance serves on.
TEST_F(ServerFaults, AKilledInstanceLosesNoAcknowledgedWrite) {
  // As locals of the test body, both processes are gone before the fixture lets go of the
  // database.
  Instance a, b;
  ASSERT_TRUE(a.Start(pg_->url()));
  ASSERT_TRUE(b.Start(pg_->url()));
  std::mutex mutex;
  std::set<std::string> registered;
  std::map<std::string, std::string> renamed;  // email -> the name acknowledged last
  std::atomic<int> acknowledged{0};
  std::vector<std::thread> clients;
  for (int t = 0; t < 4; ++t) {
    clients.emplace_back([&, t] {
      for (int i = 0; i < 12; ++i) {
        const int port = (i % 2 == 0) ? a.port : b.port;
        const LoopbackClient client("127.0.0." + std::to_string(10 + t), port);
        const std::string email =
            "p" + std::to_string(t) + "-" + std::to_string(i) + "@example.com";
        auto created = client.Send("POST", "/users", RegisterBody(email));
        // A lost answer says nothing about the write, which may or may not have reached the
        // database, so the address is not recorded.
        if (!created || created->status != 201) continue;
        const int id = static_cast<int>(engine::Json::parse(created->body)->get_int("id"));
        {
          std::lock_guard lock(mutex);
          registered.insert(email);
        }
        ++acknowledged;
        auto signed_in = client.Send("POST", "/auth/local",
                                     R"({"username":")" + email + R"(","password":"segredo1"})");
        if (!signed_in || signed_in->status != 200) continue;
        const std::string token = engine::Json::parse(signed_in->body)->get_string("token");
        const std::string name = "Nome " + std::to_string(i);
        auto updated =
            client.Send("PUT", "/users/" + std::to_string(id),
                        R"({"name":")" + name + R"(","phone":"2"})", {{"Authorization", token}});
        if (updated && updated->status == 200) {
          std::lock_guard lock(mutex);
          // Each address is renamed at most once, so an acknowledged name is also the one that
          // must be stored at the end.
          renamed[email] = name;
        }
      }
    });
  }
  // Kill once some writes went through, while the rest are on their way.
  for (int i = 0; i < 2000 && acknowledged < 8; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  // Reached after 8 acknowledged registrations, or after 2000 sleeps of 5 ms, about 10 s, if they
  // do not come. SIGKILL cannot be caught, so the instance has no chance to finish its work.
  a.Kill(SIGKILL);
  // Once all threads are joined, the set and the map can be read without the lock.
  for (auto& c : clients) c.join();
  ASSERT_GE(registered.size(), 8u);

  std::set<std::string> stored;
  std::map<std::string, std::string> names;
  std::istringstream rows(pg_->Query("SELECT email || '|' || name FROM users"));
  for (std::string row; std::getline(rows, row);) {
    const auto bar = row.find('|');
    stored.insert(row.substr(0, bar));
    names[row.substr(0, bar)] = row.substr(bar + 1);
  }
  // The check goes one way only: the table may hold more rows than were recorded, since a write
  // can be stored although its answer was lost.
  for (const auto& email : registered) EXPECT_TRUE(stored.count(email)) << email;
  for (const auto& [email, name] : renamed) EXPECT_EQ(names[email], name) << email;
  // Every index of the schema checks clean.
  EXPECT_EQ(pg_->Query("CREATE EXTENSION IF NOT EXISTS amcheck; "
                       "SELECT count(bt_index_check(c.oid)) >= 0 FROM pg_index i "
                       "JOIN pg_class c ON c.oid = i.indexrelid "
                       "WHERE c.relnamespace = 'public'::regnamespace"),
            "t");
  // No thread used this address, so 201 means that b still accepts new accounts after the other
  // instance died.
  auto still =
      LoopbackClient("127.0.0.2", b.port).Send("POST", "/users", RegisterBody("late@example.com"));
  ASSERT_TRUE(still.has_value());
  EXPECT_EQ(still->status, 201);
}

// The database stopped under load: requests get a clear 503 with Retry-After, and once it is
// back the same server answers again, without a restart.
TEST_F(ServerFaults, ARestartedDatabaseIsAnswered503ThenServedAgain) {
  backend::AccountServer::Options options;
  const auto data = TempFolder("account-fault-");
  options.data_dir = data;
  options.database = pg_->url();
  // Sign-ins are repeated many times below, and the minimal cost keeps their password checks
  // short.
  options.cost = backend::PasswordHasher::Minimal();
  options.log_requests = false;
  options.workers = 4;
  std::string error;
  auto server = backend::AccountServer::Create(std::move(options), &error);
  ASSERT_NE(server, nullptr) << error;
  server->Start();
  const LoopbackClient client("127.0.0.2", server->port());
  ASSERT_EQ(client.Send("POST", "/users", RegisterBody("ana@example.com"))->status, 201);
  // A request without an answer becomes a default Response with status 0, so it fails the
  // comparisons below instead of reading an empty optional.
  auto me = [&] {
    auto r = client.Send("POST", "/auth/local",
                         R"({"username":"ana@example.com","password":"segredo1"})");
    return r ? *r : LoopbackClient::Response{};
  };
  ASSERT_EQ(me().status, 200);

  ASSERT_TRUE(pg_->Stop());
  // Repeated so that the 503 is seen to last, and not just on the first request that meets the
  // stopped database.
  for (int i = 0; i < 6; ++i) {
    auto r = me();
    EXPECT_EQ(r.status, 503);
    EXPECT_EQ(r.headers["retry-after"], "1");
    EXPECT_NE(r.body.find("INDISPON"), std::string::npos) << r.body;
  }
  ASSERT_TRUE(pg_->Restart());
  // Zero is no HTTP status, so the loop runs at least once; it ends at the first 200 or after 20
  // sign-ins.
  int status = 0;
  // Each pooled connection finds out once that its server went away, then reconnects.
  for (int i = 0; i < 20 && status != 200; ++i) status = me().status;
  EXPECT_EQ(status, 200);
  // The server is destroyed before the folder it was given is removed.
  server.reset();
  std::filesystem::remove_all(data);
}

}  // namespace
