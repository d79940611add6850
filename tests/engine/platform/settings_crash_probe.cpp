/*
 * Tests durability by killing a writing process and examining what it left. The parent forks a
 * child that stores an int and a text for each index, then sends the index through a pipe. After
 * enough reports the parent kills the child, drains the pipe and reaps it, and only then opens the
 * database. The last index received divides writes that must be present from the one that may have
 * been cut short.
 */
#include "tests/engine/platform/settings_crash_probe.h"

#include <poll.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <vector>

#include "engine/platform/stored_settings.h"

namespace engine::testing_support {
namespace {

namespace fs = std::filesystem;

// Bounds the wait on a child that stopped reporting, so a broken store fails instead of hanging.
constexpr int kReportTimeoutMs = 20000;
constexpr std::int32_t kOpenFailed = -1;

// The run number keeps the keys of earlier runs in a shared file from passing for writes of this
// one.
std::string int_key(int run, std::int32_t i) {
  return "run" + std::to_string(run) + "/int/" + std::to_string(i);
}
std::string text_key(int run, std::int32_t i) {
  return "run" + std::to_string(run) + "/text/" + std::to_string(i);
}
// Larger than a database page, so one write spans several pages of the log.
std::string text_value(std::int32_t i) {
  // Letter and suffix both depend on the index: 27 gives 6000 times 'b' followed by "27", so a
  // text stored under the wrong key is noticed.
  return std::string(6000, static_cast<char>('a' + i % 26)) + std::to_string(i);
}

[[noreturn]] void child_loop(const fs::path& db_file, int run, int report_fd) {
  // Opened after the fork, because an SQLite connection must not be carried across one.
  StoredSettings settings(db_file);
  if (!settings.is_persistent()) {
    (void)!::write(report_fd, &kOpenFailed, sizeof kOpenFailed);
    ::_exit(2);
  }
  for (std::int32_t i = 0; i < 10'000'000; ++i) {
    settings.set_int(int_key(run, i), i);
    settings.set_string(text_key(run, i), text_value(i));
    // Sent only after both setters have returned, so a report of i vouches for the int and the
    // text of i.
    if (::write(report_fd, &i, sizeof i) != static_cast<ssize_t>(sizeof i)) ::_exit(3);
  }
  ::_exit(4);
}

// Reads one report; false on end of file or when none came within the bound.
bool read_report(int fd, std::int32_t* value, bool wait) {
  pollfd p{fd, POLLIN, 0};
  if (::poll(&p, 1, wait ? kReportTimeoutMs : 0) <= 0) return false;
  std::size_t got = 0;
  auto* bytes = reinterpret_cast<char*>(value);
  // A read may deliver fewer bytes than asked for, so the loop goes on until the whole integer is
  // in. End of file midway counts as no report.
  while (got < sizeof *value) {
    const ssize_t n = ::read(fd, bytes + got, sizeof *value - got);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    got += static_cast<std::size_t>(n);
  }
  return true;
}

std::string integrity_of(const fs::path& db_file) {
  sqlite3* db = nullptr;
  std::string answer = "cannot open";
  // Without the create flag a missing file is an error instead of a new, empty database that would
  // pass the check.
  if (sqlite3_open_v2(db_file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &stmt, nullptr) == SQLITE_OK &&
        sqlite3_step(stmt) == SQLITE_ROW) {
      // Copied into the string here, since SQLite frees the column text when the statement is
      // finalized.
      answer = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    }
    sqlite3_finalize(stmt);
  }
  sqlite3_close(db);
  return answer;
}

SettingsCrashResult check_store(const fs::path& db_file, int run, std::int32_t last) {
  SettingsCrashResult result;
  // Indexes start at 0, so a last report of 4 means five committed rounds.
  result.committed = last + 1;
  const std::string integrity = integrity_of(db_file);
  if (integrity != "ok") {
    result.problem = "integrity check says: " + integrity;
    return result;
  }
  StoredSettings settings(db_file);
  if (!settings.is_persistent()) {
    result.problem = "the store could not be reopened";
    return result;
  }
  for (std::int32_t i = 0; i <= last; ++i) {
    if (settings.get_int(int_key(run, i), -1) != i ||
        settings.get_string(text_key(run, i)) != text_value(i)) {
      result.problem = "committed write " + std::to_string(i) + " is missing or wrong";
      return result;
    }
  }
  // The write in progress at the kill may have completed; it must then be whole.
  const std::int32_t next = last + 1;
  // The child writes the int before the text, so after the kill neither, the int alone, or both
  // may exist for this index.
  if (settings.has_key(int_key(run, next)) && settings.get_int(int_key(run, next), -1) != next) {
    result.problem = "the interrupted write left a wrong value";
    return result;
  }
  if (settings.has_key(text_key(run, next)) &&
      settings.get_string(text_key(run, next)) != text_value(next)) {
    result.problem = "the interrupted write left a partial text";
    return result;
  }
  // The child reports an index before starting the next, and the pipe was drained, so nothing can
  // exist two past the last report.
  if (settings.has_key(int_key(run, next + 1))) {
    result.problem = "a value appeared that was never written";
    return result;
  }
  result.intact = true;
  return result;
}

}  // namespace

// The parent closes its copy of the write end after the fork. Otherwise the drain would not see
// end of file once the child is dead.
SettingsCrashResult run_settings_crash(const fs::path& db_file, int run, int kill_after) {
  SettingsCrashResult failed;
  int fds[2];
  if (::pipe(fds) != 0) {
    failed.problem = "pipe failed";
    return failed;
  }
  const pid_t pid = ::fork();
  if (pid < 0) {
    ::close(fds[0]);
    ::close(fds[1]);
    failed.problem = "fork failed";
    return failed;
  }
  if (pid == 0) {
    ::close(fds[0]);
    child_loop(db_file, run, fds[1]);
  }
  ::close(fds[1]);

  std::int32_t last = -1;
  std::int32_t report = 0;
  bool reporting = true;
  // With kill_after 3 this takes reports 0, 1 and 2. The drain after the kill may still raise last
  // to 3 or more.
  for (int seen = 0; seen < kill_after; ++seen) {
    if (!read_report(fds[0], &report, true)) {
      reporting = false;
      break;
    }
    last = report;
  }
  ::kill(pid, SIGKILL);
  // Reports written before the kill landed are committed writes too.
  while (reporting && read_report(fds[0], &report, true)) last = report;
  ::close(fds[0]);
  // Reaping the child makes sure that it is gone before the store is opened for checking.
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }

  if (last == kOpenFailed) {
    failed.problem = "the child could not open the store";
    return failed;
  }
  // A child that left through _exit was not interrupted by the kill, so its file would prove
  // nothing.
  if (!WIFSIGNALED(status) || WTERMSIG(status) != SIGKILL) {
    failed.problem = "the child ended before it was killed";
    return failed;
  }
  if (last < 0) {
    failed.problem = "the child reported no write";
    return failed;
  }
  return check_store(db_file, run, last);
}

}  // namespace engine::testing_support
