#include <gtest/gtest.h>

#include "engine/log/log.h"
#include "engine/log/log_capture.h"

namespace {

// A value from outside (a request path, a file name, a server's message) cannot add a line of
// its own to the log nor send escape sequences to a terminal.
TEST(LogEscape, ControlCharactersAreWrittenEscaped) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"plain text, acentuação", "plain text, acentuação"},
      {"GET /x\n[12:00:00.000] [info] forged", "GET /x\\n[12:00:00.000] [info] forged"},
      {"a\r\tb", "a\\r\\tb"},
      {"\x1b[31mred", "\\x1b[31mred"},
      {"del\x7f", "del\\x7f"},
      {"nel\xc2\x85line", "nel\\u0085line"},
      {"\xc2\xa0nbsp stays", "\xc2\xa0nbsp stays"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.in);
    engine::log::LogCapture capture;
    engine::log::info(c.in);
    ASSERT_EQ(capture.lines().size(), 1u);
    EXPECT_EQ(capture.lines()[0].text, c.out);
  }
  engine::log::LogCapture capture;
  engine::log::error(std::string_view("nul\0cut", 7));
  ASSERT_EQ(capture.lines().size(), 1u);
  EXPECT_EQ(capture.lines()[0].text, "nul\\x00cut");
}

}  // namespace
