/*
 * Checks the ISO 8601 reader and writer against times built separately with chrono. The reader
 * accepts several spellings and turns them all into UTC with millisecond precision; the writer has
 * one fixed form, which the reader must take back unchanged.
 */
#include "engine/net/iso8601.h"

#include <gtest/gtest.h>

namespace {

using namespace std::chrono;

// The time of day is added to midnight UTC of the date, so no local time zone takes part.
engine::DateTime At(int y, unsigned mo, unsigned d, int h, int mi, int s, int ms = 0) {
  return time_point_cast<milliseconds>(sys_days(year(y) / month(mo) / day(d))) + hours(h) +
         minutes(mi) + seconds(s) + milliseconds(ms);
}

TEST(Iso8601, ReadsTheFormsBackendsWrite) {
  // Offsets are subtracted: 10:20:30.5+02:00 is 08:20:30.500, and 01:00+03 falls on the day
  // before. Text without a zone counts as UTC, digits past the milliseconds are cut off, and a
  // leap second 60 is read as 59.
  struct Case {
    const char* text;
    engine::DateTime expected;
  } cases[] = {
      {"2024-03-05T10:20:30Z", At(2024, 3, 5, 10, 20, 30)},
      {"2024-03-05T10:20:30.123Z", At(2024, 3, 5, 10, 20, 30, 123)},
      {"2024-03-05T10:20:30.1234567Z", At(2024, 3, 5, 10, 20, 30, 123)},
      {"2024-03-05T10:20:30.5+02:00", At(2024, 3, 5, 8, 20, 30, 500)},
      {"2024-03-05T10:20:30-0330", At(2024, 3, 5, 13, 50, 30)},
      {"2024-03-05T01:00:00+03", At(2024, 3, 4, 22, 0, 0)},
      {"2024-03-05 10:20:30", At(2024, 3, 5, 10, 20, 30)},
      {"2024-03-05t10:20z", At(2024, 3, 5, 10, 20, 0)},
      {"2024-02-29", At(2024, 2, 29, 0, 0, 0)},
      {"2016-12-31T23:59:60Z", At(2016, 12, 31, 23, 59, 59)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    auto parsed = engine::parse_iso8601(c.text);
    ASSERT_TRUE(parsed.has_value());
    EXPECT_EQ(*parsed, c.expected);
  }
}

TEST(Iso8601, RefusesWhatIsNotADateTime) {
  // Fields are checked against the calendar, so February 29 fails in 2023 and April has no 31st; a
  // dot without digits and text after the zone fail as well.
  for (const char* text :
       {"", "2024", "2024-13-01", "2023-02-29", "2024-04-31", "2024-03-05T24:00:00Z",
        "2024-03-05T10:60Z", "2024-03-05T10:20:30.Z", "2024-03-05T10:20:30+25:00",
        "2024-03-05T10:20:30Zjunk", "05/03/2024", "2024-3-5T10:20Z", "yesterday"}) {
    SCOPED_TRACE(text);
    EXPECT_FALSE(engine::parse_iso8601(text).has_value());
  }
}

TEST(Iso8601, WritesWhatItReads) {
  const engine::DateTime t = At(2026, 1, 2, 3, 4, 5, 67);
  // The milliseconds are padded to three digits; 67 written as .67 would read back as 670.
  EXPECT_EQ(engine::format_iso8601(t), "2026-01-02T03:04:05.067Z");
  EXPECT_EQ(engine::parse_iso8601(engine::format_iso8601(t)), t);
}

}  // namespace
