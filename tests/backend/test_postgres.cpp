/*
 * Runs a throwaway PostgreSQL server for tests by driving its command-line tools as child
 * processes. Start finds the binaries, prepares a temporary folder, runs initdb, picks a port and
 * hands over to Restart; the destructor stops the server and deletes the folder. Everything goes
 * through RunAsOwner, which drops from root to an unprivileged user when needed and collects the
 * child's output. The port is chosen once, so the connection string stays valid across Stop and
 * Restart.
 */
#include "tests/backend/test_postgres.h"

#include "tests/backend/temp_folder.h"

#include <fcntl.h>
#include <netinet/in.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <random>
#include <system_error>

extern char** environ;

namespace backend_test {
namespace {

// Must match the ids given to setpriv in RunAsOwner: the folder is chowned to this id, and initdb
// then writes there under it.
constexpr uid_t kNobody = 65534;

std::filesystem::path FindBinaries() {
  std::error_code ec;
  if (const char* path = std::getenv("PATH")) {
    std::string all = path;
    // With "/a:/b" the pieces start at 0 and 3; the last find gives npos, which min turns into the
    // length 5, so `at` becomes 6 and the loop ends.
    for (std::size_t at = 0; at <= all.size();) {
      const std::size_t end = std::min(all.find(':', at), all.size());
      const std::filesystem::path dir = all.substr(at, end - at);
      // Resolving symlinks leads to the real installation folder, where psql is looked up later as
      // well.
      if (std::filesystem::exists(dir / "initdb", ec) &&
          std::filesystem::exists(dir / "pg_ctl", ec))
        return std::filesystem::canonical(dir / "initdb", ec).parent_path();
      at = end + 1;
    }
  }
  // With the error code, a missing folder yields an empty iteration instead of an exception.
  for (const auto& entry : std::filesystem::directory_iterator("/usr/lib/postgresql", ec)) {
    if (std::filesystem::exists(entry.path() / "bin" / "initdb", ec)) return entry.path() / "bin";
  }
  return {};
}

// A port nobody listens on now, on loopback.
int FreePort() {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  // The zeroed port makes bind pick a free one, which getsockname reads back; if either call fails
  // the result is 0.
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof address;
  int port = 0;
  if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) == 0)
    port = ntohs(address.sin_port);
  ::close(fd);
  return port;
}

}  // namespace

// Returns the exit status, or -1 if the pipe or spawn fails or a signal ends the child. The
// program needs its path, since posix_spawn does not search PATH.
int TestPostgres::RunAsOwner(const std::vector<std::string>& args, std::string* output) const {
  std::vector<std::string> full;
  if (::geteuid() == 0) {
    full = {"/usr/bin/setpriv", "--reuid=65534", "--regid=65534", "--clear-groups", "--"};
  }
  full.insert(full.end(), args.begin(), args.end());
  // These pointers refer to the strings in `full`, which must not change until the spawn.
  std::vector<char*> argv;
  for (auto& a : full) argv.push_back(a.data());
  argv.push_back(nullptr);

  int out[2];
  // Close-on-exec drops the child's original pipe ends; the copies on stdout and stderr stay open.
  if (::pipe2(out, O_CLOEXEC) != 0) return -1;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDERR_FILENO);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  // The server's children must not keep the test's working folder (root's) as theirs.
  posix_spawn_file_actions_addchdir_np(&actions, root_.c_str());
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(out[1]);
  std::string text;
  char buffer[4096];
  // Drained before waitpid: a child blocked on a full pipe would never exit.
  for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) > 0;) text.append(buffer, n);
  ::close(out[0]);
  if (output) *output = text;
  if (spawned != 0) return -1;
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool TestPostgres::PgCtl(const std::vector<std::string>& args) const {
  std::vector<std::string> full = {(bin_ / "pg_ctl").string(), "-D", data_.string(), "-s"};
  full.insert(full.end(), args.begin(), args.end());
  return RunAsOwner(full) == 0;
}

std::unique_ptr<TestPostgres> TestPostgres::Start(std::string* why) {
  std::unique_ptr<TestPostgres> pg(new TestPostgres());
  pg->bin_ = FindBinaries();
  if (pg->bin_.empty()) {
    *why = "PostgreSQL binaries (initdb, pg_ctl) not found; install the Debian package postgresql";
    return nullptr;
  }
  pg->root_ = TempFolder("account-server-pg-");
  pg->data_ = pg->root_ / "data";
  std::filesystem::create_directories(pg->root_);
  if (::geteuid() == 0 && ::chown(pg->root_.c_str(), kNobody, kNobody) != 0) {
    *why = "cannot hand the temporary folder to nobody";
    return nullptr;
  }
  std::string output;
  if (pg->RunAsOwner({(pg->bin_ / "initdb").string(), "-D", pg->data_.string(), "-U", "postgres",
                      "--auth=trust", "-N", "-E", "UTF8", "--locale=C.UTF-8"},
                     &output) != 0) {
    *why = "initdb failed: " + output;
    return nullptr;
  }
  pg->port_ = FreePort();
  if (!pg->Restart()) {
    *why = "the test PostgreSQL did not start on port " + std::to_string(pg->port_);
    return nullptr;
  }
  return pg;
}

// The log file takes the server's output; otherwise the server would hold RunAsOwner's pipe open
// and its read loop would not end.
bool TestPostgres::Restart() {
  // Loopback only, a socket folder of its own, and no durability work: the data is thrown away.
  running_ = PgCtl({"-w", "-t", "30", "-l", (root_ / "server.log").string(), "-o",
                    "-p " + std::to_string(port_) + " -k " + root_.string() +
                        " -c listen_addresses=127.0.0.1 -c fsync=off -c synchronous_commit=off"
                        " -c full_page_writes=off -c max_connections=200",
                    "start"});
  return running_;
}

bool TestPostgres::Stop() {
  const bool stopped = PgCtl({"-w", "-m", "fast", "stop"});
  // A failed stop leaves the flag set, so the destructor tries again.
  running_ = running_ && !stopped;
  return stopped;
}

TestPostgres::~TestPostgres() {
  // Immediate mode skips the clean shutdown, as the data is deleted next; -w waits for the server
  // to end first.
  if (running_) PgCtl({"-w", "-m", "immediate", "stop"});
  std::error_code ec;
  std::filesystem::remove_all(root_, ec);
}

std::string TestPostgres::url() const {
  return "postgresql://postgres@127.0.0.1:" + std::to_string(port_) + "/postgres";
}

// Standard error shares the pipe, so a failing statement returns psql's error text.
std::string TestPostgres::Query(const std::string& sql) const {
  std::string output;
  RunAsOwner({(bin_ / "psql").string(), "-X", "-q", "-A", "-t", "-d", url(), "-c", sql}, &output);
  while (!output.empty() && (output.back() == '\n' || output.back() == ' ')) output.pop_back();
  return output;
}

}  // namespace backend_test
