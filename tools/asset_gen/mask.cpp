/*
 * Resamples, pads, blurs and grows float coverage buffers. blur() works in place and keeps the
 * buffer's size, so callers pad first if the result has to spread, while dilated() pads its own
 * copy. Both treat the image as separate lines: box_line() and edt_1d() handle one row or column
 * at a time and share scratch buffers across calls.
 */
#include "tools/asset_gen/mask.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace asset_gen {

// Pixel centres sit at half-integers, so (0.5, 0.5) returns pixel (0, 0) unchanged. At fx = 0, x0
// is -1 and tx is 0.5, which mixes the edge pixel half with zero, so borders fade out instead of
// stopping hard.
float Mask::sample(float fx, float fy) const {
  fx -= 0.5f;
  fy -= 0.5f;
  const int x0 = static_cast<int>(std::floor(fx));
  const int y0 = static_cast<int>(std::floor(fy));
  const float tx = fx - static_cast<float>(x0);
  const float ty = fy - static_cast<float>(y0);
  const auto get = [&](int px, int py) {
    return (px < 0 || py < 0 || px >= w || py >= h) ? 0.0f : at(px, py);
  };
  const float top = get(x0, y0) * (1 - tx) + get(x0 + 1, y0) * tx;
  const float bottom = get(x0, y0 + 1) * (1 - tx) + get(x0 + 1, y0 + 1) * tx;
  return top * (1 - ty) + bottom * ty;
}

Mask padded(const Mask& m, int pad) {
  Mask out(m.x - pad, m.y - pad, m.w + 2 * pad, m.h + 2 * pad);
  for (int y = 0; y < m.h; ++y)
    std::copy_n(&m.a[static_cast<size_t>(y) * m.w], m.w, &out.at(pad, y + pad));
  return out;
}

namespace {

// One box pass of width 2r+1 along a line of `n` values spaced `stride` apart.
void box_line(float* data, int n, int stride, int r, std::vector<float>& tmp) {
  // The line is copied because the window still needs old values at positions already overwritten.
  tmp.resize(n);
  for (int i = 0; i < n; ++i) tmp[i] = data[static_cast<size_t>(i) * stride];
  const float inv = 1.0f / static_cast<float>(2 * r + 1);
  double sum = 0;
  // Primes the window for i = 0; positions off the line count as zero.
  for (int i = -r; i <= r; ++i) sum += (i >= 0 && i < n) ? tmp[i] : 0.0f;
  for (int i = 0; i < n; ++i) {
    data[static_cast<size_t>(i) * stride] = static_cast<float>(sum) * inv;
    const int add = i + r + 1;
    const int sub = i - r;
    // Slides the window by one: with r = 1 and i = 2 it covers 1..3, so adding 4 and removing 1
    // gives 2..4.
    if (add < n) sum += tmp[add];
    if (sub >= 0) sum -= tmp[sub];
  }
}

// Computes d[q] = min over p of (q - p)^2 + f[p] in linear time from the lower envelope of
// parabolas. v holds the parabolas' positions and z their left limits, so z needs n + 1 entries.
void edt_1d(const double* f, int n, double* d, int* v, double* z) {
  int k = 0;
  v[0] = 0;
  z[0] = -std::numeric_limits<double>::infinity();
  z[1] = std::numeric_limits<double>::infinity();
  for (int q = 1; q < n; ++q) {
    // Where parabola q crosses the last kept one: zeros at 0 and 4 give 16 / 8 = 2.
    double s = ((f[q] + double(q) * q) - (f[v[k]] + double(v[k]) * v[k])) / (2.0 * q - 2.0 * v[k]);
    // A crossing at or left of z[k] means the last parabola is hidden. The infinite z[0] stops k
    // going below 0 as long as f is finite.
    while (s <= z[k]) {
      --k;
      s = ((f[q] + double(q) * q) - (f[v[k]] + double(v[k]) * v[k])) / (2.0 * q - 2.0 * v[k]);
    }
    ++k;
    v[k] = q;
    z[k] = s;
    z[k + 1] = std::numeric_limits<double>::infinity();
  }
  k = 0;
  for (int q = 0; q < n; ++q) {
    while (z[k + 1] < q) ++k;
    d[q] = (q - v[k]) * double(q - v[k]) + f[v[k]];
  }
}

}  // namespace

void blur(Mask& m, float radius) {
  if (m.empty() || radius < 0.5f) return;
  // Three passes of width w have the variance of a Gaussian with sigma^2 = (w^2 - 1) / 4.
  const int r = std::max(1, static_cast<int>(std::lround(radius / 1.7f)));
  std::vector<float> tmp;
  for (int pass = 0; pass < 3; ++pass) {
    for (int y = 0; y < m.h; ++y) box_line(&m.a[static_cast<size_t>(y) * m.w], m.w, 1, r, tmp);
    for (int x = 0; x < m.w; ++x) box_line(&m.a[x], m.h, m.w, r, tmp);
  }
}

Mask dilated(const Mask& m, float radius) {
  // The ramp below reaches zero at radius + 1, so this leaves room for it.
  const int pad = static_cast<int>(std::ceil(radius)) + 2;
  Mask out = padded(m, pad);
  const int w = out.w, h = out.h;
  // Finite on purpose: infinity minus infinity in edt_1d() would be NaN.
  const double far = 1e20;
  std::vector<double> grid(static_cast<size_t>(w) * h);
  for (size_t i = 0; i < grid.size(); ++i) grid[i] = out.a[i] >= 0.5f ? 0.0 : far;
  const int n = std::max(w, h);
  std::vector<double> f(n), d(n), z(n + 1);
  std::vector<int> v(n);
  // Columns leave squared vertical distances; the row pass adds the squared horizontal part.
  for (int x = 0; x < w; ++x) {
    for (int y = 0; y < h; ++y) f[y] = grid[static_cast<size_t>(y) * w + x];
    edt_1d(f.data(), h, d.data(), v.data(), z.data());
    for (int y = 0; y < h; ++y) grid[static_cast<size_t>(y) * w + x] = d[y];
  }
  for (int y = 0; y < h; ++y) {
    double* row = &grid[static_cast<size_t>(y) * w];
    std::copy_n(row, w, f.data());
    edt_1d(f.data(), w, d.data(), v.data(), z.data());
    std::copy_n(d.data(), w, row);
  }
  for (size_t i = 0; i < grid.size(); ++i) {
    const float dist = static_cast<float>(std::sqrt(grid[i]));
    // Distances run between pixel centres and the source edge lies half a pixel beyond the
    // last inside centre, so the one-pixel ramp is centred on radius + 0.5.
    const float grown = std::clamp(radius + 1.0f - dist, 0.0f, 1.0f);
    // Keeps soft source pixels below the 0.5 threshold when their own coverage is higher than the
    // ramp.
    out.a[i] = std::max(out.a[i], grown);
  }
  return out;
}

}  // namespace asset_gen
