/*
 * Breaks text into lines and places them in a box, with y pointing up. make() picks the font size
 * first, wrapping the text anew for each size it tries, then aligns the resulting lines.
 * wrap_lines() splits at line breaks and hands each paragraph to a greedy word wrapper, which
 * falls back to splitting by characters. Every width comes from the TextMetrics passed in, so the
 * breaks hold only for that size and weight.
 */
#include "engine/ui/text_layout.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/text_metrics.h"

namespace engine {

namespace {

std::size_t next_code_point(std::string_view s, std::size_t i) {
  ++i;
  while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) ++i;
  return i;
}

// Breaks one word that is wider than the line by characters.
void break_word(std::string_view word, float max_width, float size, bool bold, TextMetrics& m,
                std::vector<std::string>& out, std::string& line) {
  std::size_t start = 0;
  while (start < word.size()) {
    std::size_t end = next_code_point(word, start);
    // At least one character per line, so that a very narrow box still shows everything.
    while (end < word.size()) {
      std::size_t more = next_code_point(word, end);
      if (m.width(word.substr(start, more - start), size, bold) > max_width) break;
      end = more;
    }
    // The last piece goes into `line`, not `out`, so the next word can follow it. With room for
    // four equal characters, "abcdef" emits "abcd" and leaves "ef".
    if (end >= word.size()) {
      line = std::string(word.substr(start));
      return;
    }
    out.emplace_back(word.substr(start, end - start));
    start = end;
  }
}

// Fills each line with as many words as fit: with room for five equal characters, "aa bb cc" gives
// "aa bb" and "cc".
void wrap_paragraph(std::string_view para, float max_width, float size, bool bold, TextMetrics& m,
                    std::vector<std::string>& out) {
  std::string line;
  std::size_t i = 0;
  while (i < para.size()) {
    std::size_t sp = para.find(' ', i);
    if (sp == std::string_view::npos) sp = para.size();
    std::string_view word = para.substr(i, sp - i);
    // After the last word this passes the end, which stops the loop.
    i = sp + 1;
    if (word.empty()) continue;  // runs of spaces collapse to one
    std::string candidate = line.empty() ? std::string(word) : line + " " + std::string(word);
    if (m.width(candidate, size, bold) <= max_width) {
      line = std::move(candidate);
      continue;
    }
    if (!line.empty()) out.push_back(std::move(line));
    // A moved-from string has unspecified contents, and break_word() may leave `line` to be filled
    // later.
    line.clear();
    if (m.width(word, size, bold) > max_width)
      break_word(word, max_width, size, bold, m, out, line);
    else
      line = std::string(word);
  }
  // An empty paragraph still takes a line, as a blank line in the text does.
  out.push_back(std::move(line));
}

}  // namespace

// Returns at least one line, even for empty text. A line break at the end adds an empty line:
// "a\n" gives "a" and "".
std::vector<std::string> TextLayout::wrap_lines(std::string_view text, float max_width,
                                                float font_size, bool bold, TextMetrics& metrics) {
  std::vector<std::string> out;
  std::size_t start = 0;
  while (true) {
    std::size_t nl = text.find('\n', start);
    std::string_view para =
        text.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start);
    if (!para.empty() && para.back() == '\r') para.remove_suffix(1);
    std::vector<std::string> lines;
    wrap_paragraph(para, max_width, font_size, bold, metrics, lines);
    for (auto& l : lines) out.push_back(std::move(l));
    if (nl == std::string_view::npos) break;
    start = nl + 1;
  }
  return out;
}

TextLayout TextLayout::make(const Request& r, TextMetrics& metrics) {
  auto lines_at = [&](float size) {
    // Without wrapping only line breaks split the text, and runs of spaces are kept.
    if (!r.wrap) {
      std::vector<std::string> out;
      std::size_t start = 0;
      while (true) {
        std::size_t nl = r.text.find('\n', start);
        out.emplace_back(r.text.substr(start, nl == std::string_view::npos ? nl : nl - start));
        if (nl == std::string_view::npos) break;
        start = nl + 1;
      }
      return out;
    }
    return wrap_lines(r.text, std::max(r.box.x, 1.0f), size, r.bold, metrics);
  };
  auto fits = [&](float size, const std::vector<std::string>& lines) {
    const float lh = metrics.line_height(size, r.bold) * r.line_spacing;
    // The half unit of slack here and below keeps rounding in the metrics from rejecting text that
    // just fits.
    if (lh * static_cast<float>(lines.size()) > r.box.y + 0.5f) return false;
    for (const auto& l : lines)
      if (metrics.width(l, size, r.bold) > r.box.x + 0.5f) return false;
    return true;
  };

  float size = std::max(r.font_size, 1.0f);
  std::vector<std::string> lines = lines_at(size);
  if (r.auto_size && !fits(size, lines)) {
    // Largest whole size that fits; the minimum when none does (the text then overflows).
    int lo = static_cast<int>(std::ceil(std::max(1.0f, std::min(r.min_font_size, size))));
    // The starting size has just failed, so for 44 the search begins at 43.
    int hi = static_cast<int>(std::floor(size)) - 1;
    int best = lo;
    while (lo <= hi) {
      int mid = (lo + hi) / 2;
      // The search relies on smaller sizes fitting whenever a larger one does. From 10 to 19 with
      // 15 the largest fit, it tries 14, 17, 15 and 16, and keeps 15.
      if (fits(static_cast<float>(mid), lines_at(static_cast<float>(mid)))) {
        best = mid;
        lo = mid + 1;
      } else {
        hi = mid - 1;
      }
    }
    size = static_cast<float>(best);
    lines = lines_at(size);
  }

  TextLayout out;
  out.font_size = size;
  out.line_height = metrics.line_height(size, r.bold) * r.line_spacing;
  out.height = out.line_height * static_cast<float>(lines.size());
  // `top` is the upper edge of the whole block. In a box 100 high, a block of 40 centred in the
  // middle runs from 70 down to 30; at the bottom it starts at its own height and ends at 0.
  float top = r.box.y;
  if (r.v_align == VerticalAlign::Middle) top = (r.box.y + out.height) / 2;
  if (r.v_align == VerticalAlign::Bottom) top = out.height;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    TextLine line;
    line.width = metrics.width(lines[i], size, r.bold);
    out.width = std::max(out.width, line.width);
    float x = 0;
    // A line wider than the box gets a negative x and sticks out equally on both sides.
    if (r.h_align == HorizontalAlign::Center) x = (r.box.x - line.width) / 2;
    if (r.h_align == HorizontalAlign::Right) x = r.box.x - line.width;
    // The y is the lower edge of the line's slot, hence i + 1: the first line sits one line height
    // below `top`.
    line.position = {x, top - out.line_height * static_cast<float>(i + 1)};
    // Moved only after the width was measured, since the source string is given up here.
    line.text = std::move(lines[i]);
    out.lines.push_back(std::move(line));
  }
  return out;
}

}  // namespace engine
