#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <random>
#include <string>

#include "engine/net/http_client.h"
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

// The executable as the README starts it: --port 0 prints the port it got, and SIGTERM stops
// it with status 0.
TEST(ServerProcess, PrintsItsPortServesAndStopsOnSigterm) {
  const char* binary_root = std::getenv("GAME_BINARY_ROOT");
  ASSERT_NE(binary_root, nullptr);
  const std::string binary = std::string(binary_root) + "/backend/account_server";
  ASSERT_TRUE(std::filesystem::exists(binary)) << binary;
  std::random_device random;
  const auto data = std::filesystem::temp_directory_path() /
                    ("account-server-process-" + std::to_string(random()));

  int out[2];
  ASSERT_EQ(::pipe(out), 0);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  std::string data_arg = data.string();
  const char* argv[] = {binary.c_str(),   "--port",      "0",       "--data",
                        data_arg.c_str(), "--hash-cost", "minimal", nullptr};
  pid_t pid = 0;
  ASSERT_EQ(posix_spawn(&pid, binary.c_str(), &actions, nullptr, const_cast<char**>(argv), environ),
            0);
  posix_spawn_file_actions_destroy(&actions);
  ::close(out[1]);

  auto listening = ReadLine(out[0], std::chrono::seconds(10));
  auto outbox = ReadLine(out[0], std::chrono::seconds(10));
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
  ::close(out[0]);
  EXPECT_TRUE(std::filesystem::exists(data / "accounts.sqlite3"));
  std::error_code ec;
  std::filesystem::remove_all(data, ec);
}

}  // namespace
