#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <random>
#include <regex>
#include <sstream>
#include <thread>
#include <vector>

#include "backend/account_server.h"
#include "backend/postgres_store.h"
#include "backend/sqlite_store.h"
#include "engine/json/json.h"
#include "tests/backend/loopback_client.h"
#include "tests/backend/temp_folder.h"
#include "tests/backend/test_postgres.h"

// The server's contract, one table, run against each storage back end: the embedded SQLite
// file and a PostgreSQL database (a server of the test's own), then three instances on one
// PostgreSQL database.
namespace {

using backend_test::LoopbackClient;
using backend_test::TempFolder;
using backend_test::TestPostgres;

using Adjust = std::function<void(backend::AccountServer::Options&)>;

std::unique_ptr<backend::AccountServer> StartServer(const std::filesystem::path& data,
                                                    const std::string& database, std::string* error,
                                                    const Adjust& adjust) {
  backend::AccountServer::Options options;
  options.data_dir = data;
  options.database = database;
  options.cost = backend::PasswordHasher::Minimal();
  options.log_requests = false;
  options.workers = 8;
  if (adjust) adjust(options);
  auto server = backend::AccountServer::Create(std::move(options), error);
  if (server) server->Start();
  return server;
}

std::optional<std::string> NewestCode(const std::filesystem::path& outbox) {
  std::optional<std::string> code;
  std::filesystem::path newest;
  for (const auto& entry : std::filesystem::directory_iterator(outbox)) {
    if (entry.path().extension() != ".eml") continue;
    std::ifstream in(entry.path());
    std::stringstream text;
    text << in.rdbuf();
    std::smatch match;
    const std::string content = text.str();
    static const std::regex pattern("Código: ([0-9A-Z]{4}-[0-9A-Z]{4}-[0-9A-Z]{4})");
    if (std::regex_search(content, match, pattern) &&
        (newest.empty() || entry.path().filename() > newest.filename())) {
      newest = entry.path();
      code = match[1].str();
    }
  }
  return code;
}

// One step of the contract: who asks what, through which instance, and the status it gets.
struct Step {
  int instance;  // which of the servers (0 when there is one)
  const char* from;
  const char* method;
  const char* path;  // "{id}" and "{code}" are filled in
  const char* body;  // "{password}" is filled in
  bool with_token;
  int status;
  const char* keep = "";  // "token" or "id" from the answer, "code" from the outbox after it
};

const Step kContract[] = {
    {0, "127.0.0.2", "POST", "/users",
     R"({"name":"Ana","phone":"1","email":"ana@example.com","password":"segredo1","hasAcceptedTerms":true})",
     false, 201, "id"},
    {1, "127.0.0.2", "POST", "/users",
     R"({"name":"Ana","phone":"1","email":"ANA@example.com","password":"segredo1","hasAcceptedTerms":true})",
     false, 409},
    {0, "127.0.0.2", "POST", "/users",
     R"({"name":"A\u0000B","phone":"1","email":"b@example.com","password":"segredo1","hasAcceptedTerms":true})",
     false, 400},
    // Failed sign-ins from one address, spread over the instances, count once.
    {0, "127.0.0.2", "POST", "/auth/local", R"({"username":"ana@example.com","password":"x"})",
     false, 401},
    {1, "127.0.0.2", "POST", "/auth/local", R"({"username":"ana@example.com","password":"x"})",
     false, 401},
    {2, "127.0.0.2", "POST", "/auth/local", R"({"username":"ana@example.com","password":"x"})",
     false, 401},
    {0, "127.0.0.2", "POST", "/auth/local", R"({"username":"ana@example.com","password":"x"})",
     false, 401},
    {1, "127.0.0.2", "POST", "/auth/local", R"({"username":"ana@example.com","password":"x"})",
     false, 401},
    {2, "127.0.0.2", "POST", "/auth/local",
     R"({"username":"ana@example.com","password":"segredo1"})", false, 429},
    {1, "127.0.0.3", "POST", "/auth/local",
     R"({"username":"ana@example.com","password":"segredo1"})", false, 200, "token"},
    {2, "127.0.0.3", "GET", "/users/me", "", true, 200},
    {0, "127.0.0.3", "PUT", "/users/{id}", R"({"name":"Ana Lima","phone":"2"})", true, 200},
    {1, "127.0.0.3", "PUT", "/users/{id}", R"({"name":"Ana","phone":"2","email":"x@example.com"})",
     true, 403},
    {2, "127.0.0.3", "POST", "/users/password/forgot/email/ana@example.com", "", false, 200,
     "code"},
    {0, "127.0.0.4", "POST", "/users/password/reset/0000-0000-0000",
     R"({"newPassword":"nova-senha"})", false, 404},
    {1, "127.0.0.5", "POST", "/users/password/reset/{code}", R"({"newPassword":"nova-senha"})",
     false, 200},
    {0, "127.0.0.5", "POST", "/users/password/reset/{code}", R"({"newPassword":"outra-senha"})",
     false, 404},
    {2, "127.0.0.3", "GET", "/users/me", "", true, 401},  // a new password ends the sessions
    {0, "127.0.0.3", "POST", "/auth/local",
     R"({"username":"ana@example.com","password":"nova-senha"})", false, 200, "token"},
    {1, "127.0.0.3", "DELETE", "/auth/local", "", true, 204},
    {2, "127.0.0.3", "GET", "/users/me", "", true, 401},
};

class StorageContract : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    if (std::string(GetParam()) != "sqlite") {
      std::string why;
      pg_ = TestPostgres::Start(&why);
      if (!pg_) GTEST_SKIP() << "no PostgreSQL for this test: " << why;
      database_ = pg_->url();
    }
  }
  void TearDown() override {
    servers_.clear();
    for (const auto& folder : folders_) std::filesystem::remove_all(folder);
  }
  // `count` instances over the back end (SQLite: one file, so one instance).
  void StartServers(int count) {
    for (int i = 0; i < count; ++i) {
      folders_.push_back(TempFolder("account-contract-"));
      std::string error;
      servers_.push_back(StartServer(folders_.back(), database_, &error, adjust_));
      ASSERT_NE(servers_.back(), nullptr) << error;
    }
  }
  void RunContract() {
    std::string token, id, code;
    int index = 0;
    for (const Step& step : kContract) {
      SCOPED_TRACE("step " + std::to_string(index++) + ": " + step.method + " " + step.path);
      auto& server = *servers_[static_cast<std::size_t>(step.instance) % servers_.size()];
      std::string path = step.path;
      path = std::regex_replace(path, std::regex("\\{id\\}"), id);
      path = std::regex_replace(path, std::regex("\\{code\\}"), code);
      LoopbackClient::Headers headers;
      if (step.with_token) headers.push_back({"Authorization", token});
      auto r = LoopbackClient(step.from, server.port()).Send(step.method, path, step.body, headers);
      ASSERT_TRUE(r.has_value());
      EXPECT_EQ(r->status, step.status) << r->body;
      const std::string keep = step.keep;
      auto body = engine::Json::parse(r->body);
      if (keep == "token" && body) token = body->get_string("token");
      if (keep == "id" && body) id = std::to_string(body->get_int("id"));
      if (keep == "code") code = NewestCode(server.outbox()).value_or("none");
    }
  }

  // Servers with one password check at a time and none waiting (so one held `Place` fills the
  // pool), on a clock that stands still (so no wait runs out while requests are served) until
  // the test moves it.
  void UseOneHashPlaceAndFrozenClock() {
    adjust_ = [this](backend::AccountServer::Options& o) {
      o.hash_workers = 1;
      o.hash_queue = 0;
      o.clock = [this] {
        return std::chrono::system_clock::time_point(
            std::chrono::milliseconds(1'800'000'000'000 + clock_offset_ms_.load()));
      };
    };
  }
  int RegisterAna() const {
    auto r = LoopbackClient("127.0.0.9", servers_[0]->port())
                 .Send("POST", "/users",
                       R"({"name":"Ana","phone":"1","email":"ana@example.com",)"
                       R"("password":"segredo1","hasAcceptedTerms":true})");
    return r ? r->status : 0;
  }
  int SignIn(const char* from, const char* password) const {
    auto r = LoopbackClient(from, servers_[0]->port())
                 .Send("POST", "/auth/local",
                       std::string(R"({"username":"ana@example.com","password":")") + password +
                           R"("})");
    return r ? r->status : 0;
  }

  std::unique_ptr<TestPostgres> pg_;
  std::string database_;
  Adjust adjust_;
  std::atomic<long long> clock_offset_ms_{0};
  std::vector<std::filesystem::path> folders_;
  std::vector<std::unique_ptr<backend::AccountServer>> servers_;
};

TEST_P(StorageContract, OneInstanceKeepsTheContract) {
  StartServers(1);
  RunContract();
}

// Several players registering one address at once make one account: the database's unique
// constraint decides, not a check before the insert.
TEST_P(StorageContract, SimultaneousRegistrationsOfOneAddressMakeOneAccount) {
  // Every registration must reach the insert: with the default queue, a rush on a busy or
  // small machine is partly answered 503 before the constraint has anything to decide.
  adjust_ = [](backend::AccountServer::Options& o) { o.hash_queue = 32; };
  StartServers(database_.empty() ? 1 : 3);
  std::atomic<int> created{0}, taken{0};
  std::vector<std::thread> players;
  for (int i = 0; i < 24; ++i) {
    players.emplace_back([&, i] {
      auto& server = *servers_[static_cast<std::size_t>(i) % servers_.size()];
      auto r = LoopbackClient("127.0.0.2", server.port())
                   .Send("POST", "/users",
                         R"({"name":"Ana","phone":"1","email":"race@example.com",)"
                         R"("password":"segredo1","hasAcceptedTerms":true})");
      if (r && r->status == 201) ++created;
      if (r && r->status == 409) ++taken;
    });
  }
  for (auto& t : players) t.join();
  EXPECT_EQ(created.load(), 1);
  EXPECT_EQ(taken.load(), 23);
}

// The attempt is reserved in the database before the password is checked: of many attempts
// at once, from several connections, exactly the allowance goes ahead.
TEST_P(StorageContract, AttemptsAreReservedAtomicallyAcrossConnections) {
  folders_.push_back(TempFolder("account-attempts-"));
  std::filesystem::create_directories(folders_.back());
  auto open = [&]() -> std::unique_ptr<backend::AccountStore> {
    std::string error;
    if (database_.empty()) return backend::SqliteStore::Open(folders_.back() / "a.sqlite3", &error);
    return backend::PostgresStore::Open(database_, &error);
  };
  ASSERT_NE(open(), nullptr);  // migrated once before the rush
  const backend::AttemptPolicy policy{5, 900'000, 1000, 900'000};
  std::atomic<int> allowed{0};
  std::vector<std::thread> threads;
  for (int i = 0; i < 12; ++i) {
    threads.emplace_back([&] {
      auto store = open();
      for (int k = 0; k < 5; ++k)
        if (store && store->TakeAttempt("sign-in:x", policy, 1'000'000).allowed) ++allowed;
    });
  }
  for (auto& t : threads) t.join();
  EXPECT_EQ(allowed.load(), 5);
}

// A sign-in refused 503 because every password check is taken checked no password, so it
// counts no attempt and starts no wait; a wrong password counts; a right one takes its count
// back. Each row is one client address (a fresh count), its steps in order.
TEST_P(StorageContract, OnlyCheckedPasswordsCountAgainstTheSignInLimit) {
  UseOneHashPlaceAndFrozenClock();
  StartServers(1);
  ASSERT_EQ(RegisterAna(), 201);
  struct Step {
    int wait_ms;  // the clock moved first
    bool pool_full;
    const char* password;
    int times;
    int status;
  };
  constexpr const char* kWrong = "errada";
  constexpr const char* kRight = "segredo1";
  struct Row {
    const char* what;
    const char* from;
    std::vector<Step> steps;
  } rows[] = {
      {"503s count nothing",
       "127.0.1.1",
       {{0, true, kWrong, 7, 503}, {0, false, kWrong, 5, 401}, {0, false, kRight, 1, 429}}},
      {"wrong passwords count",
       "127.0.1.2",
       {{0, false, kWrong, 5, 401}, {0, false, kRight, 1, 429}, {0, true, kRight, 1, 429}}},
      {"a right password takes its count back",
       "127.0.1.3",
       {{0, false, kWrong, 4, 401},
        {0, false, kRight, 1, 200},
        {0, false, kWrong, 5, 401},
        {0, false, kWrong, 1, 429}}},
      {"a 503 after a wait starts no new wait",
       "127.0.1.4",
       {{0, false, kWrong, 5, 401},
        {1000, true, kWrong, 1, 503},
        {0, false, kWrong, 1, 401},
        {0, false, kWrong, 1, 429}}},
      {"a right password while the pool is full is tried again",
       "127.0.1.5",
       {{0, false, kWrong, 4, 401}, {0, true, kRight, 3, 503}, {0, false, kRight, 1, 200}}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    int index = 0;
    for (const Step& step : row.steps) {
      SCOPED_TRACE("step " + std::to_string(index++));
      clock_offset_ms_ += step.wait_ms;
      std::optional<backend::PasswordHasher::Place> held;
      if (step.pool_full) held.emplace(servers_[0]->service().hasher());
      for (int i = 0; i < step.times; ++i) EXPECT_EQ(SignIn(row.from, step.password), step.status);
    }
  }
}

// Sixty wrong passwords at once check at most the limit's number, also when many are refused
// 503 (one check at a time, none waiting; their attempts are given back): what was not
// checked is still allowed afterwards.
TEST_P(StorageContract, SimultaneousWrongPasswordsCheckAtMostTheLimit) {
  UseOneHashPlaceAndFrozenClock();
  StartServers(1);
  ASSERT_EQ(RegisterAna(), 201);
  auto rush = [&](int clients) {
    std::map<int, int> statuses;
    std::mutex mutex;
    std::vector<std::thread> threads;
    for (int i = 0; i < clients; ++i) {
      threads.emplace_back([&] {
        const int status = SignIn("127.0.0.2", "errada");
        std::lock_guard lock(mutex);
        ++statuses[status];
      });
    }
    for (auto& t : threads) t.join();
    return statuses;
  };
  {
    backend::PasswordHasher::Place held(servers_[0]->service().hasher());
    auto refused = rush(30);
    EXPECT_EQ(refused[503] + refused[429], 30) << "every check was taken";
    EXPECT_EQ(refused[401], 0);
  }
  auto statuses = rush(60);
  const int checked = statuses[401];
  EXPECT_LE(checked, 5);
  EXPECT_EQ(checked + statuses[429] + statuses[503], 60);
  for (int i = checked; i < 5; ++i) EXPECT_EQ(SignIn("127.0.0.2", "errada"), 401) << i;
  EXPECT_EQ(SignIn("127.0.0.2", "errada"), 429);
}

TEST_P(StorageContract, ThreeInstancesOnOneDatabaseAnswerAlike) {
  if (database_.empty()) GTEST_SKIP() << "one SQLite file serves one instance";
  StartServers(3);
  RunContract();
}

INSTANTIATE_TEST_SUITE_P(Backends, StorageContract, ::testing::Values("sqlite", "postgresql"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
