/*
 * Finds the player's pictures folder and remembers it. `path()` tries the configured folder, the
 * environment, the `xdg-user-dir` helper and the home folder in turn, and falls back to the
 * temporary directory. The first usable answer is cached, so later calls neither start the helper
 * again nor notice a changed environment. The folder is only named here, not created.
 */
#include "engine/platform/pictures_folder.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

#include "engine/log/log.h"

extern char** environ;

namespace engine {

namespace {

// Unset, empty and relative values all count as not given, so the caller moves on to its next
// choice.
std::optional<std::filesystem::path> absolute_env(const char* name) {
  const char* value = std::getenv(name);
  if (!value || !*value) return std::nullopt;
  std::filesystem::path p(value);
  if (!p.is_absolute()) return std::nullopt;
  return p;
}

// `xdg-user-dir` answers the home folder itself for a folder that is not set (or was
// disabled by setting it to the home folder): prints and packs would then land loose in home.
bool is_home(const std::filesystem::path& p) {
  const auto home = absolute_env("HOME");
  if (!home) return false;
  std::error_code ec;
  // Compares the entries on disk, which sees through symbolic links; it fails for a missing path,
  // and then the texts are compared.
  if (std::filesystem::equivalent(p, *home, ec)) return true;
  // Appending "" gives both sides a trailing slash, so "/home/a" equals "/home/a/".
  return p.lexically_normal() / "" == home->lexically_normal() / "";
}

}  // namespace

const std::filesystem::path& PicturesFolder::path() {
  if (resolved_) return *resolved_;
  if (configured_ && !configured_->empty()) {
    resolved_ = *configured_;
  } else if (auto env = absolute_env("XDG_PICTURES_DIR")) {
    resolved_ = *env;
  } else if (auto asked = ask_xdg_user_dir(); asked && !is_home(*asked)) {
    resolved_ = *asked;
  } else if (auto home = absolute_env("HOME")) {
    resolved_ = *home / "Pictures";
  } else {
    resolved_ = std::filesystem::temp_directory_path() / "Pictures";
    log::warning("No home folder is known; pictures go to " + resolved_->string());
  }
  log::info("Pictures folder: " + resolved_->string());
  return *resolved_;
}

std::optional<std::filesystem::path> PicturesFolder::ask_xdg_user_dir() {
  int out[2];
  // Close-on-exec keeps both pipe ends out of the helper; the copy made on its stdout lacks the
  // flag and stays open.
  if (pipe2(out, O_CLOEXEC) != 0) return std::nullopt;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  char program[] = "xdg-user-dir";
  char which[] = "PICTURES";
  char* argv[] = {program, which, nullptr};
  pid_t pid = -1;
  const int spawned = posix_spawnp(&pid, program, &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  // While this process holds the write end, the read loop would never see end of file.
  close(out[1]);
  std::string answer;
  if (spawned == 0) {
    char buffer[512];
    ssize_t n;
    // A path is short; a helper that writes on and on is not believed.
    while (answer.size() < 8192 && (n = read(out[0], buffer, sizeof buffer)) != 0) {
      if (n < 0) {
        if (errno == EINTR) continue;
        break;
      }
      answer.append(buffer, static_cast<std::size_t>(n));
    }
  }
  // Closed before waiting: a helper still writing past the limit then gets a broken pipe instead
  // of blocking forever on a full one.
  close(out[0]);
  if (spawned != 0) return std::nullopt;
  int status = 0;
  // Reaps the child so no zombie remains, retrying when a signal interrupts the wait.
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
  while (!answer.empty() && (answer.back() == '\n' || answer.back() == '\r')) answer.pop_back();
  // A line break left inside means several lines, which is not taken as a path.
  if (answer.empty() || answer.find('\n') != std::string::npos) return std::nullopt;
  std::filesystem::path p(answer);
  if (!p.is_absolute()) return std::nullopt;
  return p;
}

}  // namespace engine
