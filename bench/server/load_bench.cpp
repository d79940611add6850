// The reference server under load on loopback: GET /users/me next to a bare cpp-httplib
// handler answering a fixed JSON body with the same settings in the same run, on SQLite and
// (when its binaries are installed) on PostgreSQL with one and three instances; sign-ins with
// 50 clients and the share of their time in argon2id; /users/me while sign-ins fill the
// hashing pool and while 200 slow clients trickle bytes. Bounded: about 30 s in all.
//
// Fairness: ours and the bare handler get the same client threads, connections and time; each
// first serves a warm-up that is not counted (connections opened, the store's too), then they
// take turns in short rounds, so that the load of a shared machine falls on both alike, and
// each rate is the median of its rounds, so that one round a burst elsewhere on the machine
// slowed does not decide the ratio.
#include <arpa/inet.h>
#include <httplib.h>
#include <sodium.h>
#include <sys/socket.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <thread>

#include "backend/account_server.h"
#include "bench/server/load_client.h"
#include "bench/support/bench_line.h"
#include "bench/support/bench_server.h"
#include "engine/json/json.h"
#include "tests/backend/loopback_client.h"
#include "tests/backend/test_postgres.h"

namespace {

using namespace std::chrono_literals;
using bench::LoadResult;
using bench::RunLoad;

constexpr int kWorkers = 32;
constexpr auto kWarmUp = 200ms;
constexpr auto kRound = 400ms;
constexpr int kRounds = 5;
using Request = std::function<std::string(int)>;

std::unique_ptr<backend::AccountServer> Server(const std::filesystem::path& data,
                                               const std::string& database,
                                               backend::PasswordHasher::Cost cost) {
  return bench::StartServer(data, cost, database, kWorkers);
}

// The same library and settings as the server, one route, a fixed body.
class BareServer {
 public:
  BareServer() {
    http_.new_task_queue = [] { return new httplib::ThreadPool(kWorkers); };
    http_.set_tcp_nodelay(true);
    http_.set_keep_alive_max_count(1000);
    http_.set_keep_alive_timeout(1);
    http_.Get("/users/me", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(R"({"id":1,"name":"Bench","email":"bench@example.com","phone":""})",
                      "application/json; charset=utf-8");
    });
    port_ = http_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { http_.listen_after_bind(); });
  }
  ~BareServer() {
    while (!http_.is_running()) std::this_thread::yield();
    http_.stop();
    thread_.join();
  }
  int port() const { return port_; }

 private:
  httplib::Server http_;
  int port_ = 0;
  std::thread thread_;
};

std::string Token(int port) {
  backend_test::LoopbackClient client("127.0.0.1", port);
  client.Send("POST", "/users", bench::kRegisterBody);
  auto r = client.Send("POST", "/auth/local", bench::kSignInBody);
  auto body = r ? engine::Json::parse(r->body) : std::nullopt;
  return body ? body->get_string("token") : "";
}

struct Compared {
  LoadResult got, ref;                       // every round's answers, for the percentiles
  std::vector<double> got_rates, ref_rates;  // each round's rate
};

double Median(std::vector<double> rates) {
  if (rates.empty()) return 0;
  std::sort(rates.begin(), rates.end());
  return rates[rates.size() / 2];
}

void Report(const std::string& name, const Compared& c) {
  const LoadResult& got = c.got;
  const LoadResult& ref = c.ref;
  bench::print_line(name + "_throughput", Median(c.got_rates), Median(c.ref_rates), "req/s",
                    bench::Target::ratio(">=", 0.8), 0);
  bench::print_line(name + "_p50", got.p50_ms, ref.p50_ms, "ms", bench::Target::ratio("<=", 1.25),
                    3);
  bench::print_line(name + "_p99", got.p99_ms, ref.p99_ms, "ms", bench::Target::ratio("<=", 1.25),
                    3);
  if (got.other + got.failed > 0)
    std::fprintf(stderr, "%s: %zu unexpected answers, %zu without answer\n", name.c_str(),
                 got.other, got.failed);
}

Compared Compare(const std::vector<int>& ours, const Request& ours_request, int bare_port,
                 const Request& bare_request, int clients) {
  RunLoad({bare_port}, clients, kWarmUp, bare_request);
  RunLoad(ours, clients, kWarmUp, ours_request);
  Compared c;
  for (int round = 0; round < kRounds; ++round) {
    const LoadResult ref = RunLoad({bare_port}, clients, kRound, bare_request);
    const LoadResult got = RunLoad(ours, clients, kRound, ours_request);
    c.ref_rates.push_back(ref.in_time_per_second());
    c.got_rates.push_back(got.in_time_per_second());
    c.ref.Add(ref);
    c.got.Add(got);
  }
  return c;
}

// `count` connections that send a request's first line and then one byte every 100 ms.
void Trickle(int port, int count, std::chrono::milliseconds duration) {
  std::vector<int> sockets;
  for (int i = 0; i < count; ++i) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in from{};  // each slow client from an address of its own, on loopback
    from.sin_family = AF_INET;
    ::inet_pton(AF_INET, ("127.0.2." + std::to_string(i % 250 + 1)).c_str(), &from.sin_addr);
    ::bind(fd, reinterpret_cast<sockaddr*>(&from), sizeof from);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(static_cast<uint16_t>(port));
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to) == 0) {
      ::send(fd, "GET /users/me HTTP/1.1\r\n", 24, MSG_NOSIGNAL);
      sockets.push_back(fd);
    } else {
      ::close(fd);
    }
  }
  const auto end = bench::LoadClock::now() + duration;
  while (bench::LoadClock::now() < end) {
    for (int fd : sockets) ::send(fd, "X", 1, MSG_NOSIGNAL);
    std::this_thread::sleep_for(100ms);
  }
  for (int fd : sockets) ::close(fd);
}

}  // namespace

int main() {
  if (sodium_init() < 0) return 1;
  const auto root = std::filesystem::temp_directory_path() / "bench-server-load";
  BareServer bare;
  const auto me_bare = [](int) { return bench::GetRequest("/users/me", "x"); };

  {
    auto server = Server(root / "sqlite", "", backend::PasswordHasher::Minimal());
    if (!server) return 1;
    const std::string token = Token(server->port());
    const auto me = [&](int) { return bench::GetRequest("/users/me", token); };
    for (int clients : {50, 200}) {
      const Compared c = Compare({server->port()}, me, bare.port(), me_bare, clients);
      Report("me_sqlite_c" + std::to_string(clients), c);
    }
  }

  std::string why;
  if (auto pg = backend_test::TestPostgres::Start(&why)) {
    std::vector<std::unique_ptr<backend::AccountServer>> servers;
    std::vector<int> ports;
    for (int i = 0; i < 3; ++i) {
      servers.push_back(
          Server(root / ("pg" + std::to_string(i)), pg->url(), backend::PasswordHasher::Minimal()));
      if (!servers.back()) return 1;
      ports.push_back(servers.back()->port());
    }
    const std::string token = Token(ports[0]);
    const auto me = [&](int) { return bench::GetRequest("/users/me", token); };
    const Compared one = Compare({ports[0]}, me, bare.port(), me_bare, 50);
    Report("me_postgresql_1_instance_c50", one);
    const Compared three = Compare(ports, me, bare.port(), me_bare, 50);
    Report("me_postgresql_3_instances_c50", three);
  } else {
    std::printf("skipped the PostgreSQL figures: %s\n", why.c_str());
  }

  // Sign-ins at the production cost: 50 clients, four checks at a time, eight waiting.
  auto server = Server(root / "sign-in", "", backend::PasswordHasher::Interactive());
  if (!server) return 1;
  const std::string token = Token(server->port());
  const auto me = [&](int) { return bench::GetRequest("/users/me", token); };
  const auto sign_in = [](int) { return bench::PostRequest("/auth/local", bench::kSignInBody); };
  // Without sign-ins: half before them and half after, so the machine's load drifting during
  // the run falls on both figures alike.
  RunLoad({server->port()}, 20, kWarmUp, me);
  LoadResult me_alone = RunLoad({server->port()}, 20, 500ms, me);
  const auto hashing_before = server->service().hasher().TimeSpent();
  // The share is read over the clients' sending time only: once they stop, the checks still
  // queued finish one by one and the threads fall idle by design, which is no server cost.
  backend::PasswordHasher& hasher = server->service().hasher();
  std::chrono::nanoseconds window_hashing{};
  bench::LoadClock::time_point window_start;
  double window_s = 0;
  const bench::Window window{
      [&] {
        window_start = bench::LoadClock::now();
        window_hashing = hasher.TimeSpent();
      },
      [&] {
        window_hashing = hasher.TimeSpent() - window_hashing;
        window_s = std::chrono::duration<double>(bench::LoadClock::now() - window_start).count();
      }};
  LoadResult signing;
  std::thread sign_ins(
      [&] { signing = RunLoad({server->port()}, 50, 2000ms, sign_in, 200, 100000, window); });
  std::this_thread::sleep_for(300ms);
  const LoadResult me_busy = RunLoad({server->port()}, 20, 1000ms, me);
  sign_ins.join();
  me_alone.Add(RunLoad({server->port()}, 20, 500ms, me));
  const double hashing_s =
      std::chrono::duration<double>(server->service().hasher().TimeSpent() - hashing_before)
          .count();
  const int hash_workers = hasher.threads();
  bench::print_line("sign_ins_per_second_c50", signing.per_second(),
                    hash_workers / (hashing_s / std::max<double>(1, signing.ok)), "sign-ins/s",
                    bench::Target::ratio(">=", 0.8), 1, 2, "hashes/s on the hashing threads");
  bench::print_line(
      "sign_in_hashing_share",
      std::chrono::duration<double>(window_hashing).count() / (window_s * hash_workers), 1.0,
      "of the hashing workers' time", bench::Target::value(">=", 0.9), 3);
  std::printf("sign-ins: %zu answered 200, %zu answered 503 (hashing queue full), %zu unanswered\n",
              signing.ok, signing.other, signing.failed);
  bench::print_line("me_p99_during_sign_ins", me_busy.p99_ms, me_alone.p99_ms, "ms",
                    bench::Target::ratio("<=", 2), 3);

  // 200 slow clients holding connections while 10 ask for /users/me.
  std::thread slow([&] { Trickle(server->port(), 200, 1500ms); });
  std::this_thread::sleep_for(200ms);
  const LoadResult me_slow = RunLoad({server->port()}, 10, 1000ms, me);
  slow.join();
  bench::print_line("me_p99_with_200_slow_clients", me_slow.p99_ms, me_alone.p99_ms, "ms",
                    bench::Target::value("<=", 50), 3);
  if (me_slow.failed > 0)
    std::printf("with slow clients: %zu of %zu requests got no answer within 5 s\n", me_slow.failed,
                me_slow.ok + me_slow.other + me_slow.failed);
  server.reset();
  std::filesystem::remove_all(root);
  return 0;
}
