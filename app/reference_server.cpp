/*
 * Runs the account server as a child process and learns its address from what it prints. Start
 * forks the child with its output tied to a pipe, reads that pipe until both the address and the
 * outbox have been announced, then hands it to a thread running Drain, which copies the rest to
 * the log file. Stop undoes this in the opposite direction: child first, then thread, then pipe.
 */
#include "app/reference_server.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <system_error>
#include <vector>

#include "engine/log/log.h"

namespace app {

namespace {

// Returns the rest of the first complete line that starts with `prefix`. With the text "a\noutbox:
// /d\n" and the prefix "outbox: ", the first line ends at 1, so the search moves to 2; that line
// ends at 12, and the two characters from 10 on, "/d", are returned. A line cut off by a short
// read gives nothing, so half an address is never used.
std::optional<std::string> AfterPrefix(const std::string& text, const std::string& prefix) {
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = text.find('\n', at);
    if (end == std::string::npos) return std::nullopt;  // the line is not complete yet
    if (text.compare(at, prefix.size(), prefix) == 0)
      return text.substr(at + prefix.size(), end - at - prefix.size());
    at = end + 1;
  }
  return std::nullopt;
}

// The link names the running binary whatever the working directory is. On failure the path is
// empty and FindExecutable skips the places relative to it.
std::filesystem::path SelfDirectory() {
  std::error_code ec;
  auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::filesystem::path() : self.parent_path();
}

}  // namespace

std::optional<std::filesystem::path> ReferenceServer::FindExecutable() {
  std::vector<std::filesystem::path> candidates;
  auto self = SelfDirectory();
  if (!self.empty()) {
    candidates.push_back(self / "account_server");
    candidates.push_back(self.parent_path() / "backend" / "account_server");
  }
#ifdef GAME_ACCOUNT_SERVER_PATH
  candidates.emplace_back(GAME_ACCOUNT_SERVER_PATH);
#endif
  // The first executable candidate wins, so a server beside the program is preferred to the path
  // compiled in.
  for (const auto& c : candidates)
    if (::access(c.c_str(), X_OK) == 0) return c;
  return std::nullopt;
}

std::unique_ptr<ReferenceServer> ReferenceServer::Start(Options options, std::string* error) {
  auto fail = [error](std::string why) -> std::unique_ptr<ReferenceServer> {
    if (error) *error = std::move(why);
    return nullptr;
  };
  if (options.executable.empty()) {
    auto found = FindExecutable();
    if (!found) return fail("the account server (account_server) was not found; build it first");
    options.executable = *found;
  }
  std::error_code ec;
  std::filesystem::create_directories(options.data_dir, ec);
  if (ec) return fail("cannot create the server's data folder " + options.data_dir.string());
  std::filesystem::permissions(options.data_dir, std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::replace, ec);

  // Port 0 asks the system for a free port, which is why the address has to be read back from the
  // output.
  std::vector<std::string> args = {
      options.executable.string(), "--port", "0", "--host", "127.0.0.1", "--data",
      options.data_dir.string()};
  if (!options.hash_cost.empty()) {
    args.push_back("--hash-cost");
    args.push_back(options.hash_cost);
  }
  // Built before the fork, because the child may not allocate memory. The pointers lead into
  // `args`, which must not change from here on.
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);

  int fds[2];
  // Close-on-exec drops the original pipe ends when the server is executed; the copies made by
  // dup2 do not inherit the flag and stay open as its output.
  if (::pipe2(fds, O_CLOEXEC) != 0) return fail("cannot make a pipe for the account server");
  const pid_t parent = ::getpid();
  const pid_t pid = ::fork();
  if (pid < 0) {
    ::close(fds[0]);
    ::close(fds[1]);
    return fail("cannot start the account server");
  }
  if (pid == 0) {
    // Only async-signal-safe calls from here on. The server goes when the game goes, even when
    // the game is killed and cannot stop it itself.
    ::prctl(PR_SET_PDEATHSIG, SIGTERM);
    // The death signal covers only a parent that dies after prctl. A changed parent id shows that
    // it died before, so the child leaves by itself.
    if (::getppid() != parent) ::_exit(127);
    int null = ::open("/dev/null", O_RDONLY);
    if (null >= 0) ::dup2(null, STDIN_FILENO);
    ::dup2(fds[1], STDOUT_FILENO);
    ::dup2(fds[1], STDERR_FILENO);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  ::close(fds[1]);

  // From here on the object owns the process and the pipe, so every later return cleans them up
  // through Stop.
  std::unique_ptr<ReferenceServer> server(new ReferenceServer());
  server->pid_ = pid;
  server->output_ = fds[0];
  server->log_file_ = options.data_dir / "account_server.log";

  // The server prints its address and then its outbox as soon as it listens.
  const auto deadline = std::chrono::steady_clock::now() + options.start_timeout;
  std::optional<std::string> url, outbox;
  bool ended = false;
  while (!(url && outbox) && !ended) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) break;
    pollfd p{server->output_, POLLIN, 0};
    int ready = ::poll(&p, 1, static_cast<int>(left.count()));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) break;
    char buffer[4096];
    ssize_t n = ::read(server->output_, buffer, sizeof buffer);
    if (n <= 0) {
      // End of file or a real error ends the wait at once instead of at the deadline; an
      // interrupted read is tried again.
      ended = n == 0 || errno != EINTR;
      continue;
    }
    server->pending_.append(buffer, static_cast<std::size_t>(n));
    url = AfterPrefix(server->pending_, "listening on ");
    outbox = AfterPrefix(server->pending_, "outbox: ");
  }
  if (!(url && outbox)) {
    std::string said = server->pending_.substr(0, 600);
    server->Stop();
    return fail("the account server did not start" + (said.empty() ? std::string() : ": " + said));
  }
  server->url_ = *url;
  server->outbox_ = *outbox;
  // Started last, once the fields it uses are set. The raw pointer stays valid because Stop joins
  // the thread before the object is destroyed.
  server->drain_ = std::thread([s = server.get()] { s->Drain(); });
  return server;
}

// Reading goes on even if the log cannot be opened: a full pipe would block the server in its next
// write.
void ReferenceServer::Drain() {
  // Its lines carry methods, redacted paths and statuses only; kept beside its data for a
  // player who wants to watch the requests.
  std::ofstream log(log_file_, std::ios::app);
  log << pending_;
  pending_.clear();
  char buffer[4096];
  for (;;) {
    ssize_t n = ::read(output_, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    log.write(buffer, n);
    log.flush();
  }
}

bool ReferenceServer::running() const {
  if (pid_ <= 0) return false;
  // Zero means the child has not changed state, so it still runs. If it has ended, this call also
  // collects its exit status.
  return ::waitpid(pid_, nullptr, WNOHANG) == 0;
}

void ReferenceServer::Stop() {
  if (pid_ > 0) {
    ::kill(pid_, SIGTERM);
    int status = 0;
    bool gone = false;
    // 500 tries 10 ms apart make the 5 s. ECHILD counts as gone because running() may already have
    // collected the child.
    for (int i = 0; i < 500 && !gone; ++i) {
      pid_t r = ::waitpid(pid_, &status, WNOHANG);
      gone = r == pid_ || (r < 0 && errno == ECHILD);
      if (!gone) ::usleep(10000);
    }
    if (!gone) {
      engine::log::warning("the account server did not stop in 5 s; it is killed");
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, &status, 0);
    }
    pid_ = -1;
  }
  // The child's exit closes its end of the pipe, which ends Drain's loop. The descriptor is closed
  // only after the join, so the thread never reads a closed one.
  if (drain_.joinable()) drain_.join();
  if (output_ >= 0) {
    ::close(output_);
    output_ = -1;
  }
}

ReferenceServer::~ReferenceServer() {
  Stop();
}

}  // namespace app
