/*
 * Prints a finished SuiteRun to standard output as bench lines, parenthesised notes and a table.
 * Nothing is measured or altered here, so the run must be filled in first. Results in by_kind are
 * keyed by picture set and scenario, where set -1 is all sets together, 0 is game art and other
 * sets are labelled as photographs. In each value the first half is the tracker and the second the
 * reference detector.
 */
#include "suite_report.h"

#include <cstdio>
#include <limits>
#include <string>

#include "sequence.h"

namespace bench {
namespace {

// Decides which scenarios get lines per picture set and a 95% target in scenario_lines.
bool is_hard(SequenceKind kind) {
  using K = SequenceKind;
  return kind == K::MotionBlur || kind == K::Occlusion || kind == K::CoveredEdge ||
         kind == K::CoveredCorner || kind == K::CoveredBand;
}

}  // namespace

void line(const char* name, double value, double reference, const char* unit, const char* op,
          double target) {
  // A zero reference gives infinity whatever the value, even 0 against 0, so the ratio never
  // becomes NaN through that division.
  const double ratio = reference != 0 ? value / reference : std::numeric_limits<double>::infinity();
  // Every bound here holds the value itself, in its unit.
  std::printf("bench %s: %.3f %s; reference %.3f %s; ratio %.3f; target %s %g %s\n", name, value,
              unit, reference, unit, ratio, op, target, unit);
  // Pushes the figure out at once, so it is not lost in a buffer if a later stage of the benchmark
  // dies.
  std::fflush(stdout);
}

void picture_notes(const SuiteRun& run) {
  for (const auto& [set, names] : run.names) {
    for (std::size_t i = 0; i < names.size(); ++i) {
      std::string text;
      for (const auto& [key, m] : run.by_picture) {
        if (std::get<0>(key) != set || std::get<1>(key) != static_cast<int>(i)) continue;
        char part[96];
        // snprintf cuts a part that would not fit its buffer instead of writing past it.
        std::snprintf(part, sizeof part, " %s %.0f%%/%d",
                      kind_name(static_cast<SequenceKind>(std::get<2>(key))),
                      100 * m.share_within(5), m.worst_add_latency());
        text += part;
      }
      if (text.empty()) continue;  // never shown in the scenarios run
      std::printf("(%s \"%s\", within 5 px / worst frames to added:%s)\n",
                  set == 0 ? "game art" : "photograph", names[i].c_str(), text.c_str());
    }
  }
}

void scenario_lines(const SuiteRun& run) {
  for (const auto& [key, m] : run.by_kind) {
    const auto kind = static_cast<SequenceKind>(key.second);
    if (key.first >= 0 && !is_hard(kind)) continue;
    // With no photographs in the run, the game-art line would only repeat the figure for all sets.
    if (key.first >= 0 && run.by_kind.count({1, key.second}) == 0) continue;  // one set only
    const std::string on = key.first < 0 ? "" : key.first == 0 ? " on game art" : " on photographs";
    const std::string name = std::string("tracker ") + kind_name(kind) + on;
    // The target is printed, not enforced; 0 for the easier scenarios means that any share meets
    // it.
    line((name + " frames within 5 px").c_str(), 100 * m.first.share_within(5),
         100 * m.second.share_within(5), "%", ">=", is_hard(kind) ? 95 : 0);
    if (key.first < 0) {
      line((name + " frames within 15 px").c_str(), 100 * m.first.share_within(15),
           100 * m.second.share_within(15), "%", ">=", 0);
    }
  }
}

void miss_notes(const SuiteRun& run) {
  for (const auto& [key, m] : run.by_kind) {
    // Set -1 holds the same frames as the real sets and has no picture names of its own.
    if (key.first < 0) continue;
    Misses all;
    std::string pictures;
    const auto& misses = m.first.misses();
    for (std::size_t i = 0; i < misses.size(); ++i) {
      const Misses& p = misses[i];
      // Totals are taken before the skip below, so faultless pictures count as well: 30/30 and
      // 25/30 print as 55/60, with only the second picture listed.
      all.counted += p.counted, all.within += p.within, all.off += p.off;
      all.limited += p.limited, all.dropped += p.dropped, all.never += p.never;
      if (p.within == p.counted) continue;
      char buf[160];
      std::snprintf(buf, sizeof buf, "; %s %d/%d off %d limited %d dropped %d never %d",
                    run.names.at(key.first)[i].c_str(), p.within, p.counted, p.off, p.limited,
                    p.dropped, p.never);
      pictures += buf;
    }
    std::printf("(misses %s %s: %d/%d within 5 px, off %d, limited %d, dropped %d, never %d%s)\n",
                kind_name(static_cast<SequenceKind>(key.second)),
                key.first == 0 ? "on game art" : "on photographs", all.within, all.counted, all.off,
                all.limited, all.dropped, all.never, pictures.c_str());
  }
}

void scenario_table(const SuiteRun& run) {
  for (const auto& [key, m] : run.by_kind) {
    std::printf(
        "  %-9s %-16s ours 5px %5.1f%% 15px %5.1f%% median %.2f add<=%d rem<=%d ms %.2f | "
        "reference 5px %5.1f%% 15px %5.1f%% median %.2f ms %.2f\n",
        key.first < 0    ? "all"
        : key.first == 0 ? "game art"
                         : "photos",
        kind_name(static_cast<SequenceKind>(key.second)), 100 * m.first.share_within(5),
        100 * m.first.share_within(15), m.first.median_error(), m.first.worst_add_latency(),
        m.first.worst_remove_latency(), m.first.mean_ms_all(), 100 * m.second.share_within(5),
        100 * m.second.share_within(15), m.second.median_error(), m.second.mean_ms_all());
  }
}

}  // namespace bench
