#include <gtest/gtest.h>

#include <random>

#include "tests/engine/platform/settings_crash_probe.h"
#include "tests/engine/platform/temp_dir.h"

namespace engine {
namespace {

using testing_support::run_settings_crash;
using testing_support::SettingsCrashResult;
using testing_support::TempDir;

// A writer killed at arbitrary moments never loses a write that had returned. All runs share one
// file, so every run after the first also starts by recovering from the previous kill.
TEST(StoredSettingsCrash, KilledWriterLosesNoCommittedValue) {
  TempDir dir;
  std::mt19937 random(20240917);
  std::uniform_int_distribution<int> kill_after(1, 12);
  int committed = 0;
  for (int run = 0; run < 30; ++run) {
    const SettingsCrashResult result =
        run_settings_crash(dir / "settings.db", run, kill_after(random));
    ASSERT_TRUE(result.intact) << "run " << run << ": " << result.problem;
    committed += result.committed;
  }
  EXPECT_GT(committed, 30);
}

}  // namespace
}  // namespace engine
