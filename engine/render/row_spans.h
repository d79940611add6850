#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

namespace engine {

// One run of pixel columns [x0, x1) per row, for a band of rows starting at `top`: the part
// of a picture that is not transparent, or the part of the surface a later draw paints over.
struct RowSpans {
  struct Span {
    int x0 = 0;
    int x1 = 0;
    bool empty() const { return x1 <= x0; }
  };

  int top = 0;
  std::vector<Span> rows;

  Span at(int y) const {
    const int i = y - top;
    return i >= 0 && i < static_cast<int>(rows.size()) ? rows[static_cast<std::size_t>(i)] : Span{};
  }

  // Every row of [y0, y1) holds all of [x0, x1).
  bool covers(int x0, int y0, int x1, int y1) const {
    for (int y = y0; y < y1; ++y) {
      const Span s = at(y);
      if (s.x0 > x0 || s.x1 < x1) return false;
    }
    return true;
  }

  // Adds `other` row by row. One run per row is kept, so runs that overlap or touch are joined
  // and of two apart the longer stays: the result never claims a pixel neither run had.
  void merge(const RowSpans& other) {
    if (other.rows.empty()) return;
    if (rows.empty()) {
      *this = other;
      return;
    }
    const int bottom = std::max(top + static_cast<int>(rows.size()),
                                other.top + static_cast<int>(other.rows.size()));
    if (other.top < top) {
      rows.insert(rows.begin(), static_cast<std::size_t>(top - other.top), Span{});
      top = other.top;
    }
    rows.resize(static_cast<std::size_t>(bottom - top));
    for (std::size_t i = 0; i < other.rows.size(); ++i) {
      const Span o = other.rows[i];
      Span& s = rows[static_cast<std::size_t>(other.top - top) + i];
      if (o.empty()) continue;
      if (s.empty()) {
        s = o;
      } else if (o.x0 <= s.x1 && s.x0 <= o.x1) {
        s = {std::min(s.x0, o.x0), std::max(s.x1, o.x1)};
      } else if (o.x1 - o.x0 > s.x1 - s.x0) {
        s = o;
      }
    }
  }
};

}  // namespace engine
