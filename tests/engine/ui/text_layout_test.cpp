#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/text_layout.h"
#include "engine/ui/text_metrics.h"

namespace engine {
namespace {

// Every character is 10 units wide at size 10 (scales with size); lines are 12 per 10.
class FixedMetrics : public TextMetrics {
 public:
  float width(std::string_view s, float size, bool) override {
    float n = 0;
    for (unsigned char c : s)
      if ((c & 0xC0) != 0x80) ++n;
    return n * size;
  }
  float line_height(float size, bool) override { return size * 1.2f; }
};

TEST(TextLayoutTest, WrapsAtSpacesAndBreaksOnlyOverlongWords) {
  FixedMetrics m;
  struct Case {
    const char* text;
    float width;
    std::vector<std::string> lines;
  } cases[] = {
      {"AB CD EF", 50, {"AB CD", "EF"}},
      {"AB CD EF", 80, {"AB CD EF"}},
      {"ABCDEFGH", 30, {"ABC", "DEF", "GH"}},  // no space to break at: never clipped
      {"AB\nCD", 100, {"AB", "CD"}},
      {"AB\n\nCD", 100, {"AB", "", "CD"}},
      {"AB   CD", 100, {"AB CD"}},
      {"AÇÃO É", 40, {"AÇÃO", "É"}},  // widths count characters, not bytes
      {"", 100, {""}},
      {"ÁÉ", 5, {"Á", "É"}},  // narrower than one character: one per line, whole characters
  };
  for (const auto& c : cases)
    EXPECT_EQ(TextLayout::wrap_lines(c.text, c.width, 10, false, m), c.lines) << c.text;
}

TEST(TextLayoutTest, PlacesLinesByAlignment) {
  FixedMetrics m;
  TextLayout::Request r;
  r.text = "AB CDEF";
  r.font_size = 10;
  r.box = {50, 100};
  r.h_align = HorizontalAlign::Center;
  r.v_align = VerticalAlign::Middle;
  TextLayout l = TextLayout::make(r, m);
  ASSERT_EQ(l.lines.size(), 2u);
  EXPECT_FLOAT_EQ(l.height, 24);
  EXPECT_FLOAT_EQ(l.lines[0].position.x, 15);  // "AB" is 20 wide in 50
  EXPECT_FLOAT_EQ(l.lines[1].position.x, 5);
  EXPECT_FLOAT_EQ(l.lines[0].position.y, 50);  // block of 24 centred in 100: top at 62
  EXPECT_FLOAT_EQ(l.lines[1].position.y, 38);

  r.h_align = HorizontalAlign::Right;
  r.v_align = VerticalAlign::Top;
  l = TextLayout::make(r, m);
  EXPECT_FLOAT_EQ(l.lines[0].position.x, 30);
  EXPECT_FLOAT_EQ(l.lines[0].position.y, 88);
}

TEST(TextLayoutTest, AutoSizeShrinksUntilTheTextFitsAndStopsAtTheMinimum) {
  FixedMetrics m;
  TextLayout::Request r;
  r.text = "AAAA BBBB CCCC";
  r.font_size = 20;
  r.box = {100, 30};
  r.auto_size = true;
  r.min_font_size = 4;
  TextLayout l = TextLayout::make(r, m);
  // At 20: 3 lines of 24 = 72 > 30. At 12 still 3 lines; at 11 "AAAA BBBB" is 99 wide and
  // two lines of 13.2 fit.
  EXPECT_FLOAT_EQ(l.font_size, 11);
  EXPECT_EQ(l.lines.size(), 2u);

  r.min_font_size = 15;  // cannot fit: stays at the minimum and overflows, nothing dropped
  l = TextLayout::make(r, m);
  EXPECT_FLOAT_EQ(l.font_size, 15);
  std::string joined;
  for (const auto& line : l.lines) joined += line.text + " ";
  EXPECT_EQ(joined, "AAAA BBBB CCCC ");
}

}  // namespace
}  // namespace engine
