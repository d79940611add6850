#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/net/http_client.h"
#include "tests/backend/loopback_client.h"
#include "tests/backend/temp_folder.h"
#include "tests/engine/net/support/pump.h"

extern char** environ;

namespace {

// Reads one line from `fd`, waiting on the pipe for at most `bound`.
std::optional<std::string> ReadLine(int fd, std::chrono::milliseconds bound) {
  std::string line;
  const auto deadline = std::chrono::steady_clock::now() + bound;
  while (std::chrono::steady_clock::now() < deadline) {
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, 100) <= 0) continue;
    char c = 0;
    if (::read(fd, &c, 1) != 1) return std::nullopt;
    if (c == '\n') return line;
    line += c;
  }
  return std::nullopt;
}

// The executable as the README starts it, with --port 0 on a fresh data folder; its standard
// output, and its standard error when asked, on pipes.
struct ServerChild {
  pid_t pid = 0;
  int out = -1;
  int err = -1;
  std::filesystem::path data = backend_test::TempFolder("account-server-process-");

  bool Start(bool with_stderr) {
    const char* binary_root = std::getenv("GAME_BINARY_ROOT");
    if (!binary_root) return false;
    const std::string binary = std::string(binary_root) + "/backend/account_server";
    int out_pipe[2], err_pipe[2] = {-1, -1};
    if (::pipe(out_pipe) != 0 || (with_stderr && ::pipe(err_pipe) != 0)) return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out_pipe[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out_pipe[0]);
    if (with_stderr) {
      posix_spawn_file_actions_adddup2(&actions, err_pipe[1], STDERR_FILENO);
      posix_spawn_file_actions_addclose(&actions, err_pipe[0]);
    }
    const std::string data_arg = data.string();
    const char* argv[] = {binary.c_str(),   "--port",      "0",       "--data",
                          data_arg.c_str(), "--hash-cost", "minimal", nullptr};
    const int spawned =
        posix_spawn(&pid, binary.c_str(), &actions, nullptr, const_cast<char**>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(out_pipe[1]);
    out = out_pipe[0];
    if (with_stderr) {
      ::close(err_pipe[1]);
      err = err_pipe[0];
    }
    return spawned == 0;
  }
  ~ServerChild() {
    if (out >= 0) ::close(out);
    if (err >= 0) ::close(err);
    std::error_code ec;
    std::filesystem::remove_all(data, ec);
  }
};

// The executable as the README starts it: --port 0 prints the port it got, and SIGTERM stops
// it with status 0.
TEST(ServerProcess, PrintsItsPortServesAndStopsOnSigterm) {
  ServerChild server;
  ASSERT_TRUE(server.Start(false));
  const pid_t pid = server.pid;
  const auto& data = server.data;
  auto listening = ReadLine(server.out, std::chrono::seconds(10));
  auto outbox = ReadLine(server.out, std::chrono::seconds(10));
  ASSERT_TRUE(listening.has_value());
  const std::string prefix = "listening on http://127.0.0.1:";
  ASSERT_EQ(listening->rfind(prefix, 0), 0u) << *listening;
  const int port = std::stoi(listening->substr(prefix.size()));
  EXPECT_GT(port, 0);
  ASSERT_TRUE(outbox.has_value());
  EXPECT_EQ(*outbox, "outbox: " + (data / "outbox").string());

  {
    engine::HttpClient client;
    engine::HttpRequest request;
    request.url = listening->substr(std::string("listening on ").size()) + "/users/me";
    std::optional<engine::HttpResponse> response;
    client.send(request, [&](const engine::HttpResponse& r) { response = r; });
    net_test::PumpUntil(client, [&] { return response.has_value(); });
    ASSERT_TRUE(response.has_value());
    EXPECT_EQ(response->status, 401);
  }

  ASSERT_EQ(::kill(pid, SIGTERM), 0);
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  EXPECT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_TRUE(std::filesystem::exists(data / "accounts.sqlite3"));
}

// A plain connection from 127.0.0.2 to the server, for requests sent in pieces.
struct RawConnection {
  int fd = -1;
  explicit RawConnection(int port)
      : fd(backend_test::LoopbackClient("127.0.0.2", port).Connect()) {}
  ~RawConnection() {
    if (fd >= 0) ::close(fd);
  }
  bool Send(const std::string& bytes) const {
    return ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL) ==
           static_cast<ssize_t>(bytes.size());
  }
  // What the server sends until `enough` holds or it closes.
  std::string Receive(const std::function<bool(const std::string&)>& enough) const {
    return backend_test::LoopbackClient::Receive(fd, enough);
  }
};

// SIGTERM drains: requests in flight when it arrives are answered (here two sign-ins whose
// bodies are still on their way, so they are hashed after the signal), new connections are
// refused, and the process exits 0. The test moves on server events: the "100 Continue" that
// shows a request's head was read, and the log line that says the listener is closed.
TEST(ServerProcess, SigtermAnswersTheRequestsInFlightThenExits) {
  ServerChild server;
  ASSERT_TRUE(server.Start(true));
  const pid_t pid = server.pid;
  auto listening = ReadLine(server.out, std::chrono::seconds(10));
  ASSERT_TRUE(listening.has_value());
  const int port = std::stoi(listening->substr(listening->rfind(':') + 1));
  const backend_test::LoopbackClient client("127.0.0.3", port);
  auto created = client.Send(
      "POST", "/users",
      R"({"name":"Ana","phone":"1","email":"ana@example.com","password":"segredo1","hasAcceptedTerms":true})");
  ASSERT_TRUE(created.has_value());
  ASSERT_EQ(created->status, 201);

  struct InFlight {
    std::string body;
    const char* answer;
  } requests[] = {
      {R"({"username":"ana@example.com","password":"segredo1"})", "HTTP/1.1 200"},
      {R"({"username":"ana@example.com","password":"errada"})", "HTTP/1.1 401"},
  };
  std::vector<std::unique_ptr<RawConnection>> connections;
  for (const InFlight& r : requests) {
    connections.push_back(std::make_unique<RawConnection>(port));
    const RawConnection& c = *connections.back();
    ASSERT_GE(c.fd, 0);
    ASSERT_TRUE(
        c.Send("POST /auth/local HTTP/1.1\r\nHost: 127.0.0.1\r\n"
               "Content-Type: application/json\r\nExpect: 100-continue\r\n"
               "Content-Length: " +
               std::to_string(r.body.size()) + "\r\n\r\n"));
    const std::string interim =
        c.Receive([](const std::string& got) { return got.find("\r\n\r\n") != got.npos; });
    ASSERT_EQ(interim.rfind("HTTP/1.1 100", 0), 0u) << interim;
  }
  // An idle keep-alive connection is not a request in flight: it is closed by the drain.
  RawConnection idle(port);
  ASSERT_TRUE(idle.Send("GET /users/me HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n"));
  ASSERT_EQ(idle.Receive([](const std::string& got) { return got.find("\r\n\r\n") != got.npos; })
                .rfind("HTTP/1.1 401", 0),
            0u);

  ASSERT_EQ(::kill(pid, SIGTERM), 0);
  bool draining = false;
  while (!draining) {
    auto line = ReadLine(server.err, std::chrono::seconds(20));
    ASSERT_TRUE(line.has_value()) << "no drain line";
    draining = line->find("no new connections") != std::string::npos;
  }
  EXPECT_LT(RawConnection(port).fd, 0) << "a new connection after the stop";
  EXPECT_EQ(idle.Receive([](const std::string&) { return false; }), "");

  for (std::size_t i = 0; i < connections.size(); ++i) {
    SCOPED_TRACE(requests[i].body);
    ASSERT_TRUE(connections[i]->Send(requests[i].body));
    const std::string answer = connections[i]->Receive([](const std::string&) { return false; });
    EXPECT_EQ(answer.rfind(requests[i].answer, 0), 0u) << answer;
    EXPECT_NE(answer.find("Connection: close"), std::string::npos) << answer;
  }

  // The process ends by itself once the drain is over: its standard error closes (waited on,
  // bounded), then its status is read.
  bool closed = false;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!closed && std::chrono::steady_clock::now() < deadline) {
    pollfd p{server.err, POLLIN, 0};
    if (::poll(&p, 1, 100) <= 0) continue;
    char sink[512];
    closed = ::read(server.err, sink, sizeof sink) <= 0;
  }
  if (!closed) ::kill(pid, SIGKILL);
  EXPECT_TRUE(closed) << "the server did not exit after draining";
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  EXPECT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
