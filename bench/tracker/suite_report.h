// The tracker benchmark's printed figures and the note lines that say where frames went.
#pragma once

#include "suite_run.h"

namespace bench {

// One figure in the shared bench line form; every bound holds the value itself, in its unit.
void line(const char* name, double value, double reference, const char* unit, const char* op,
          double target);

// Note lines, one per picture: its frames within 5 px and its slowest find, per scenario, so a
// picture the tracker misses stands out from the suite's average.
void picture_notes(const SuiteRun& run);

// One pair of lines per scenario over every picture set; the motion-blur and occlusion ones
// also per set, since photographs nobody tuned for are where trackers differ most.
void scenario_lines(const SuiteRun& run);

// Where the tracker's frames beyond 5 px went, per scenario and picture set, then per picture
// wherever one missed: off (reported, wrong place), limited (held without confirmation),
// dropped (lost after it had been followed), never (not found since it came into sight).
void miss_notes(const SuiteRun& run);

// With --verbose, a table row per scenario and picture set, ours beside the plain detector.
void scenario_table(const SuiteRun& run);

}  // namespace bench
