/*
 * Picks the directory for the player's data and creates it. A path from the command line is used
 * as given, without the application name; the XDG and home choices have the name appended.
 * Whatever was chosen is made absolute and normalised before any directory is made.
 */
#include "engine/platform/data_directory.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>
#include <vector>

#include "engine/log/log.h"
#include "engine/platform/log_text.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// The name becomes a single path component, so separators and the dot names are refused. The
// explicit length 3 keeps the NUL in the searched set; without it the set would end before it.
bool valid_app_name(std::string_view name) {
  return !name.empty() && name != "." && name != ".." &&
         name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}

fs::path home_directory() {
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] == '/') return home;
  // Holds the strings that `found` points into, so it must live until pw_dir is copied into the
  // returned path.
  std::vector<char> buffer(16384);
  passwd entry{};
  passwd* found = nullptr;
  if (getpwuid_r(geteuid(), &entry, buffer.data(), buffer.size(), &found) == 0 &&
      found != nullptr && found->pw_dir != nullptr && found->pw_dir[0] == '/') {
    return found->pw_dir;
  }
  std::error_code ec;
  fs::path temp = fs::temp_directory_path(ec);
  if (ec) temp = "/tmp";
  log::error("DataDirectory: no home directory; using " + temp.string() +
             " (data may not survive a reboot)");
  return temp;
}

}  // namespace

fs::path DataDirectory::resolve(std::optional<fs::path> from_command_line,
                                std::string_view app_name) {
  std::string app(app_name);
  if (!valid_app_name(app)) {
    log::error("DataDirectory: unusable application name '" + log_text(app) + "'; using 'game'");
    app = "game";
  }
  fs::path dir;
  if (from_command_line && !from_command_line->empty()) {
    dir = *from_command_line;
  } else {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg != nullptr && xdg[0] == '/') {
      dir = fs::path(xdg) / app;
    } else {
      // Relative values are invalid for XDG variables and would depend on the working directory.
      if (xdg != nullptr && xdg[0] != '\0')
        log::warning("DataDirectory: ignoring relative XDG_DATA_HOME");
      dir = home_directory() / ".local" / "share" / app;
    }
  }
  std::error_code ec;
  fs::path absolute = fs::absolute(dir, ec);
  if (!ec) dir = absolute;
  // Works on the text alone: "/a/x/../b" becomes "/a/b" without looking at symbolic links.
  dir = dir.lexically_normal();
  ensure_exists(dir);
  return dir;
}

bool DataDirectory::ensure_exists(const fs::path& dir) {
  std::error_code ec;
  if (fs::is_directory(dir, ec)) return true;
  fs::path current;
  for (const fs::path& part : dir.lexically_normal()) {
    current /= part;
    // A trailing slash yields an empty last part, which names nothing to create.
    if (part.empty() || fs::is_directory(current, ec)) continue;
    // EEXIST is no failure yet: another process may have made the directory since the check above.
    // The test below tells a directory from a file of that name.
    if (::mkdir(current.c_str(), 0700) != 0 && errno != EEXIST) {
      log::error("DataDirectory: cannot create " + current.string() + ": " + std::strerror(errno));
      return false;
    }
    if (!fs::is_directory(current, ec)) {
      log::error("DataDirectory: cannot create " + dir.string() + ": " + current.string() +
                 " is not a directory");
      return false;
    }
  }
  return true;
}

}  // namespace engine
