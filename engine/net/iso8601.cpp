/*
 * Converts between ISO 8601 text and DateTime. Parsing goes once from left to right through a
 * Reader, and a missing part, a value out of range or leftover text ends it with nullopt. A bare
 * date means midnight, and a time without an offset is taken as UTC. Formatting writes UTC with
 * three millisecond digits.
 */
#include "engine/net/iso8601.h"

#include <cstdio>

namespace engine {
namespace {

class Reader {
 public:
  explicit Reader(std::string_view text) : text_(text) {}

  bool done() const { return pos_ == text_.size(); }
  // The '\0' at the end of the text matches no digit or separator, so the readers below fail there
  // without a check of their own.
  char peek() const { return done() ? '\0' : text_[pos_]; }
  bool take(char c) {
    if (peek() != c) return false;
    ++pos_;
    return true;
  }
  // Exactly `count` decimal digits.
  bool digits(int count, int& out) {
    // On failure `out` is untouched but the position may have moved, so callers give up instead of
    // trying another form.
    int value = 0;
    for (int i = 0; i < count; ++i) {
      char c = peek();
      if (c < '0' || c > '9') return false;
      value = value * 10 + (c - '0');
      ++pos_;
    }
    out = value;
    return true;
  }
  bool is_digit() const { return peek() >= '0' && peek() <= '9'; }
  void skip() { ++pos_; }

 private:
  std::string_view text_;
  std::size_t pos_ = 0;
};

std::optional<std::chrono::minutes> read_offset(Reader& r) {
  if (r.take('Z') || r.take('z')) return std::chrono::minutes(0);
  int sign = 0;
  if (r.take('+')) {
    sign = 1;
  } else if (r.take('-')) {
    sign = -1;
  } else {
    return std::nullopt;
  }
  int hours = 0;
  int minutes = 0;
  if (!r.digits(2, hours)) return std::nullopt;
  // Minutes and their colon are optional: "+05" gives 300, "+0530" and "+05:30" both give 330.
  if (!r.done()) {
    r.take(':');
    if (!r.digits(2, minutes)) return std::nullopt;
  }
  if (hours > 23 || minutes > 59) return std::nullopt;
  return std::chrono::minutes(sign * (hours * 60 + minutes));
}

}  // namespace

std::optional<DateTime> parse_iso8601(std::string_view text) {
  using namespace std::chrono;
  Reader r(text);
  int y = 0, mo = 0, d = 0;
  if (!r.digits(4, y) || !r.take('-') || !r.digits(2, mo) || !r.take('-') || !r.digits(2, d))
    return std::nullopt;
  const year_month_day date{year(y), month(static_cast<unsigned>(mo)),
                            day(static_cast<unsigned>(d))};
  // Rejects days the calendar lacks, such as 30 February.
  if (!date.ok()) return std::nullopt;
  DateTime result = time_point_cast<milliseconds>(sys_days(date));
  if (r.done()) return result;

  if (!r.take('T') && !r.take('t') && !r.take(' ')) return std::nullopt;
  int h = 0, mi = 0, s = 0;
  if (!r.digits(2, h) || !r.take(':') || !r.digits(2, mi)) return std::nullopt;
  if (r.take(':')) {
    if (!r.digits(2, s)) return std::nullopt;
  }
  // A leap second is kept inside its minute rather than refused.
  if (h > 23 || mi > 59 || s > 60) return std::nullopt;
  if (s == 60) s = 59;
  int millis = 0;
  if (r.take('.') || r.take(',')) {
    if (!r.is_digit()) return std::nullopt;
    // ".5" gives 500. For ".1239" the scale goes 100, 10, 1, 0, giving 123: extra digits are read
    // but dropped without rounding.
    int scale = 100;
    while (r.is_digit()) {
      millis += (r.peek() - '0') * scale;
      scale /= 10;
      r.skip();
    }
  }
  result += hours(h) + minutes(mi) + seconds(s) + milliseconds(millis);
  if (r.done()) return result;
  auto offset = read_offset(r);
  if (!offset || !r.done()) return std::nullopt;
  // Local time is ahead of UTC for a positive offset, so 12:00+02:00 becomes 10:00 UTC.
  return result - *offset;
}

std::string format_iso8601(DateTime time) {
  using namespace std::chrono;
  // `floor` rounds down before 1970 too, so one millisecond before the epoch becomes 23:59:59.999
  // of the previous day instead of a negative clock time.
  const sys_days day_point = floor<days>(time);
  const year_month_day date(day_point);
  const hh_mm_ss<milliseconds> clock(time - day_point);
  char buffer[40];
  std::snprintf(
      buffer, sizeof buffer, "%04d-%02u-%02uT%02d:%02d:%02d.%03dZ", static_cast<int>(date.year()),
      static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
      static_cast<int>(clock.hours().count()), static_cast<int>(clock.minutes().count()),
      static_cast<int>(clock.seconds().count()), static_cast<int>(clock.subseconds().count()));
  return buffer;
}

}  // namespace engine
