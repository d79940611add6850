#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>

namespace app {

// The reference account server run as a child process on a free loopback port, for local play
// and for the play-through tests. It is stopped (and waited for) when this object goes, and it
// also stops by itself should the game die first.
class ReferenceServer {
 public:
  struct Options {
    std::filesystem::path executable;  // empty: FindExecutable()
    std::filesystem::path data_dir;    // the server's database; its outbox is data_dir/outbox
    std::string hash_cost;             // empty: the server's default
    std::chrono::milliseconds start_timeout{15000};
  };

  // The server binary: next to the running program, then in the build tree it was built in.
  static std::optional<std::filesystem::path> FindExecutable();

  // Null, with `error` set, when the server could not be started or did not say where it
  // listens within the timeout.
  static std::unique_ptr<ReferenceServer> Start(Options options, std::string* error);

  ~ReferenceServer();
  ReferenceServer(const ReferenceServer&) = delete;
  ReferenceServer& operator=(const ReferenceServer&) = delete;

  const std::string& url() const { return url_; }
  const std::filesystem::path& outbox() const { return outbox_; }
  // What the server printed, for a player who wants to see its requests.
  const std::filesystem::path& log_file() const { return log_file_; }
  bool running() const;

  // Asks the server to stop, waits for it (briefly), and forces it when it does not go.
  void Stop();

 private:
  ReferenceServer() = default;
  void Drain();

  pid_t pid_ = -1;
  int output_ = -1;  // the child's stdout and stderr
  std::string url_;
  std::filesystem::path outbox_;
  std::filesystem::path log_file_;
  std::string pending_;  // output read while starting, not yet written to the log file
  std::thread drain_;
};

}  // namespace app
