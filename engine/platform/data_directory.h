#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace engine {

// Where the player's data (settings, secrets, log) lives on this machine.
class DataDirectory {
 public:
  // The directory given on the command line, else $XDG_DATA_HOME/<app_name> (when that is an
  // absolute path), else ~/.local/share/<app_name>. The result is absolute and created if
  // missing; a failure to create it is logged and the path returned anyway, so the stores fall
  // back to memory instead of writing somewhere unexpected.
  static std::filesystem::path resolve(std::optional<std::filesystem::path> from_command_line,
                                       std::string_view app_name);

  // Creates every missing directory of `dir` with mode 0700 (private to the player). Existing
  // directories keep their mode. False, with an error line, when `dir` cannot be created.
  static bool ensure_exists(const std::filesystem::path& dir);
};

}  // namespace engine
