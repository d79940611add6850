#pragma once

#include <filesystem>
#include <string>

namespace engine::testing_support {

struct SettingsCrashResult {
  bool intact = false;  // every committed value was found and the file checks out
  int committed = 0;    // writes the child reported as returned before it was killed
  std::string problem;  // what was wrong, when not intact
};

// Starts a child process that writes settings into `db_file` in a loop (key i gets value i, and
// a page-sized text), reporting each returned write through a pipe, and kills it with SIGKILL
// once `kill_after` writes have been reported, while it is in the middle of the next ones. Then
// reopens the store and checks that every reported write is there and the file is not corrupt.
// `run` names this run's keys, so one file can take many runs.
SettingsCrashResult run_settings_crash(const std::filesystem::path& db_file, int run,
                                       int kill_after);

}  // namespace engine::testing_support
