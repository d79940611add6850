#pragma once

// The closing line of a benchmark, one per figure:
//   bench NAME: VALUE UNIT; reference VALUE UNIT; ratio R; target ratio <= 1.5
//   bench NAME: VALUE UNIT; reference VALUE UNIT; ratio R; target <= 8 ms
// so that a reader sees whether the bound holds the ratio or the value itself. Header-only and
// included by path.
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

namespace bench {

// What a figure's bound applies to.
struct Target {
  bool on_ratio = true;
  const char* op = "<=";
  double bound = 0;

  static Target ratio(const char* op, double bound) { return {true, op, bound}; }
  static Target value(const char* op, double bound) { return {false, op, bound}; }
};

// `digits` are the decimals of the value and the reference; `reference_unit` is given when the
// reference counts something else than the value.
inline std::string format_line(const std::string& name, double value, double reference,
                               const std::string& unit, const Target& t, int digits = 2,
                               int ratio_digits = 2, const std::string& reference_unit = {}) {
  // Nothing against nothing (no failures in a soak) is even.
  const double ratio = reference != 0 ? value / reference
                       : value == 0   ? 1.0
                                      : std::numeric_limits<double>::infinity();
  char bound[64];
  std::snprintf(bound, sizeof bound, "%g", t.bound);
  const std::string target = t.on_ratio ? std::string("ratio ") + t.op + " " + bound
                                        : std::string(t.op) + " " + bound + " " + unit;
  char text[512];
  std::snprintf(text, sizeof text, "bench %s: %.*f %s; reference %.*f %s; ratio %.*f; target %s",
                name.c_str(), digits, value, unit.c_str(), digits, reference,
                (reference_unit.empty() ? unit : reference_unit).c_str(), ratio_digits, ratio,
                target.c_str());
  return text;
}

template <class... Rest>
void print_line(const std::string& name, double value, double reference, const std::string& unit,
                const Target& t, Rest&&... rest) {
  std::printf("%s\n", format_line(name, value, reference, unit, t, rest...).c_str());
  std::fflush(stdout);
}

}  // namespace bench
