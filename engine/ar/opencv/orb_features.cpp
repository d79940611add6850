/*
 * Finds corners over an image pyramid, then orients and describes the ones a caller chose to keep.
 * The find step builds the levels, ranks FAST corners by Harris response and returns them in
 * level-0 coordinates, with the level in the octave field. The describe step goes back to those
 * same levels, so it must follow the find on the same image. Both steps share the pyramid, the
 * level scales and the blurred levels, which each find resets, so one object cannot serve two
 * images at once.
 */
#include "engine/ar/opencv/orb_features.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <opencv2/features2d.hpp>
#include <opencv2/imgproc.hpp>

namespace engine::cvx {
namespace {

constexpr int kHarrisBlock = 7;
constexpr float kHarrisK = 0.04f;
constexpr int kTests = 256;
constexpr int kBorder = 20;  // ORB's margin around each level of its pyramid
// ORB's sample pairs for a patch size other than its learnt one: drawn from this seed.
constexpr unsigned kPatternSeed = 0x34985739u;

// Harris cornerness on integer Sobel sums over a block, scaled as ORB scales it. The sums are
// exact integers, so adding them up eight columns at a time gives the same response.
float harris_response(const cv::Mat& img, int x0, int y0) {
  // The block and its Sobel neighbours span four pixels each way from the corner, and the vector
  // loads below reach five to the right. There is no bounds check, so the caller has to keep
  // corners that far inside the image.
  const int r = kHarrisBlock / 2;
  const int step = static_cast<int>(img.step);
  // The factors are the Sobel weights' sum of 4, the block side and the grey range. The response
  // is of fourth degree in the gradients, hence the fourth power.
  const float scale = 1.f / ((1 << 2) * kHarrisBlock * 255.f);
  const float scale_sq_sq = scale * scale * scale * scale;
  // A gradient is at most 4 * 255 = 1020, so 49 squares add up to about 51 million and fit an int.
  int a = 0, b = 0, c = 0;
#if defined(__SSE2__)
  static_assert(kHarrisBlock < 8, "one vector of eight columns per block row");
  const __m128i zero = _mm_setzero_si128();
  // The block is seven columns wide but a load brings eight, so the last lane is zeroed before it
  // can enter the sums.
  const __m128i columns = _mm_setr_epi16(-1, -1, -1, -1, -1, -1, -1, 0);
  const auto load = [&](const std::uint8_t* p) {
    return _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)), zero);
  };
  __m128i sa = zero, sb = zero, sc = zero;
  for (int i = 0; i < kHarrisBlock; ++i) {
    const std::uint8_t* mid = img.ptr<std::uint8_t>(y0 - r + i) + x0 - r;
    const std::uint8_t* up = mid - step;
    const std::uint8_t* down = mid + step;
    const __m128i up_l = load(up - 1), up_c = load(up), up_r = load(up + 1);
    const __m128i mid_l = load(mid - 1), mid_r = load(mid + 1);
    const __m128i down_l = load(down - 1), down_c = load(down), down_r = load(down + 1);
    const __m128i mid_d = _mm_sub_epi16(mid_r, mid_l);
    __m128i ix =
        _mm_add_epi16(_mm_add_epi16(mid_d, mid_d),
                      _mm_add_epi16(_mm_sub_epi16(up_r, up_l), _mm_sub_epi16(down_r, down_l)));
    const __m128i col_d = _mm_sub_epi16(down_c, up_c);
    __m128i iy =
        _mm_add_epi16(_mm_add_epi16(col_d, col_d),
                      _mm_add_epi16(_mm_sub_epi16(down_l, up_l), _mm_sub_epi16(down_r, up_r)));
    ix = _mm_and_si128(ix, columns);
    iy = _mm_and_si128(iy, columns);
    // Multiplies 16-bit lanes and adds neighbouring products into 32-bit ones. Gradients within
    // 1020 either way fit the 16 bits.
    sa = _mm_add_epi32(sa, _mm_madd_epi16(ix, ix));
    sb = _mm_add_epi32(sb, _mm_madd_epi16(iy, iy));
    sc = _mm_add_epi32(sc, _mm_madd_epi16(ix, iy));
  }
  alignas(16) int lanes[3][4];
  _mm_store_si128(reinterpret_cast<__m128i*>(lanes[0]), sa);
  _mm_store_si128(reinterpret_cast<__m128i*>(lanes[1]), sb);
  _mm_store_si128(reinterpret_cast<__m128i*>(lanes[2]), sc);
  a = lanes[0][0] + lanes[0][1] + lanes[0][2] + lanes[0][3];
  b = lanes[1][0] + lanes[1][1] + lanes[1][2] + lanes[1][3];
  c = lanes[2][0] + lanes[2][1] + lanes[2][2] + lanes[2][3];
#else
  for (int i = 0; i < kHarrisBlock; ++i) {
    const std::uint8_t* row = img.ptr<std::uint8_t>(y0 - r + i) + x0 - r;
    for (int j = 0; j < kHarrisBlock; ++j) {
      const std::uint8_t* p = row + j;
      const int ix =
          (p[1] - p[-1]) * 2 + (p[-step + 1] - p[-step - 1]) + (p[step + 1] - p[step - 1]);
      const int iy =
          (p[step] - p[-step]) * 2 + (p[step - 1] - p[-step - 1]) + (p[step + 1] - p[-step + 1]);
      a += ix * ix;
      b += iy * iy;
      c += ix * iy;
    }
  }
#endif
  // Converted to float before multiplying, since the product of two such sums would overflow an
  // int.
  return (static_cast<float>(a) * b - static_cast<float>(c) * c -
          kHarrisK * (static_cast<float>(a) + b) * (static_cast<float>(a) + b)) *
         scale_sq_sq;
}

}  // namespace

OrbFeatures::OrbFeatures(int levels, float scale_factor, int edge_threshold, int patch_size,
                         int fast_threshold)
    : levels_(std::max(1, levels)),
      scale_factor_(scale_factor),
      edge_threshold_(edge_threshold),
      patch_size_(patch_size),
      fast_threshold_(fast_threshold) {
  const int half = patch_size_ / 2;
  // Half widths of a circular patch, one per row from the centre down. For a patch of 31, half is
  // 15: rows 0 to 11 come from the circle's equation, and the rest are mirrored from them so that
  // the patch is the same shape along both axes.
  row_reach_.assign(static_cast<std::size_t>(half + 2), 0);
  const int vmax = cvFloor(half * std::sqrt(2.f) / 2 + 1);
  const int vmin = cvCeil(half * std::sqrt(2.f) / 2);
  for (int v = 0; v <= vmax; ++v) {
    row_reach_[static_cast<std::size_t>(v)] =
        cvRound(std::sqrt(static_cast<double>(half) * half - v * v));
  }
  // Symmetric about the diagonal.
  for (int v = half, v0 = 0; v >= vmin; --v) {
    // Skips rows of equal width to find where the circle steps in. With half 15, rows 0 to 3 all
    // reach 15, so row 15 gets a half width of 3.
    while (row_reach_[static_cast<std::size_t>(v0)] == row_reach_[static_cast<std::size_t>(v0) + 1])
      ++v0;
    row_reach_[static_cast<std::size_t>(v)] = v0;
    ++v0;
  }
  // A fixed seed gives the same pairs in each object with the same patch size; descriptors made
  // with different pairs could not be compared. The upper bound of uniform is exclusive, hence
  // half + 1.
  cv::RNG rng(kPatternSeed);
  pattern_.resize(2 * kTests);
  for (auto& p : pattern_) {
    p.x = rng.uniform(-half, half + 1);
    p.y = rng.uniform(-half, half + 1);
  }
}

std::vector<cv::KeyPoint> OrbFeatures::find(const cv::Mat& image, const cv::Mat& mask,
                                            int max_corners) {
  // Cleared before the input is checked, so after a rejected image the levels are empty and
  // describe drops whatever it is given. Clearing the blurred levels keeps describe from reading
  // the previous image's.
  pyramid_.assign(static_cast<std::size_t>(levels_), cv::Mat());
  smoothed_.assign(static_cast<std::size_t>(levels_), cv::Mat());
  level_scale_.assign(static_cast<std::size_t>(levels_), 1.f);
  std::vector<cv::KeyPoint> found;
  if (image.empty() || image.type() != CV_8UC1) return found;

  // Each level's share of the corners, falling with its area as ORB shares them.
  std::vector<int> share(static_cast<std::size_t>(levels_));
  const float factor = static_cast<float>(1.0 / scale_factor_);
  // First term of a geometric series that adds up to max_corners. For 500 corners, 8 levels and a
  // factor of 1.2 it is 108.6, so the shares run 109, 90, 75, 63, 52, 44, 36, and the last level
  // takes the remaining 31. A scale factor of 1 would divide zero by zero.
  float per_level =
      max_corners * (1 - factor) /
      (1 - static_cast<float>(std::pow(static_cast<double>(factor), static_cast<double>(levels_))));
  int shared = 0;
  for (int level = 0; level < levels_ - 1; ++level) {
    share[static_cast<std::size_t>(level)] = cvRound(per_level);
    shared += share[static_cast<std::size_t>(level)];
    per_level *= factor;
  }
  share.back() = std::max(max_corners - shared, 0);

  const cv::Ptr<cv::FastFeatureDetector> fast =
      cv::FastFeatureDetector::create(fast_threshold_, true);
  cv::Mat level_mask;
  for (int level = 0; level < levels_; ++level) {
    const std::size_t l = static_cast<std::size_t>(level);
    const float scale = static_cast<float>(std::pow(scale_factor_, static_cast<double>(level)));
    level_scale_[l] = scale;
    if (level == 0) {
      // Shares the caller's pixels rather than copying them, so the image must stay unchanged
      // until describe is done.
      pyramid_[l] = image;
      level_mask = mask;
    } else {
      const float inv = 1.0f / scale;
      const cv::Size size(cvRound(image.cols * inv), cvRound(image.rows * inv));
      // Levels too small to exist stay empty, with no corners.
      if (size.width <= 0 || size.height <= 0) break;
      cv::resize(pyramid_[l - 1], pyramid_[l], size, 0, 0, cv::INTER_LINEAR_EXACT);
      if (!level_mask.empty()) {
        cv::Mat smaller;
        cv::resize(level_mask, smaller, size, 0, 0, cv::INTER_LINEAR_EXACT);
        // Interpolation leaves in-between values along the mask's edge. Only a full 255 survives,
        // so corners are not taken from pixels partly outside the mask.
        cv::threshold(smaller, level_mask, 254, 0, cv::THRESH_TOZERO);
      }
    }
    std::vector<cv::KeyPoint> corners;
    fast->detect(pyramid_[l], corners, level_mask);
    // Done before the ranking so that corners too near the edge take up none of the level's share,
    // and before the Harris response and the patch sums, which read around the corner unchecked.
    cv::KeyPointsFilter::runByImageBorder(corners, pyramid_[l].size(), edge_threshold_);
    // FAST's own score ranks corners poorly: twice as many are kept for the Harris ranking.
    cv::KeyPointsFilter::retainBest(corners, 2 * share[l]);
    for (auto& k : corners) {
      k.octave = level;
      k.size = static_cast<float>(patch_size_) * scale;
      // Replaces FAST's score while the position is still in this level's pixels.
      k.response = harris_response(pyramid_[l], cvRound(k.pt.x), cvRound(k.pt.y));
    }
    // Corners that tie with the weakest one kept stay too, so a level can return slightly more
    // than its share.
    cv::KeyPointsFilter::retainBest(corners, share[l]);
    found.insert(found.end(), corners.begin(), corners.end());
  }
  for (auto& k : found) k.pt *= level_scale_[static_cast<std::size_t>(k.octave)];
  return found;
}

// Direction from the corner to the brightness centroid of the circular patch, in degrees. Rows v
// above and below are read together: their difference feeds the vertical moment, their sum the
// horizontal one.
float OrbFeatures::angle_at(const cv::KeyPoint& k) const {
  const std::size_t l = static_cast<std::size_t>(k.octave);
  const cv::Mat& img = pyramid_[l];
  const float back = 1.f / level_scale_[l];
  // The level's own pixel, as found there.
  const int x = cvRound(k.pt.x * back), y = cvRound(k.pt.y * back);
  const std::uint8_t* centre = img.ptr<std::uint8_t>(y) + x;
  const int step = static_cast<int>(img.step1());
  const int half = patch_size_ / 2;
  int m01 = 0, m10 = 0;
  // The centre row has v = 0 and so adds to the horizontal moment alone.
  for (int u = -half; u <= half; ++u) m10 += u * centre[u];
  for (int v = 1; v <= half; ++v) {
    int v_sum = 0;
    const int d = row_reach_[static_cast<std::size_t>(v)];
    for (int u = -d; u <= d; ++u) {
      const int plus = centre[u + v * step], minus = centre[u - v * step];
      v_sum += plus - minus;
      m10 += u * (plus + minus);
    }
    m01 += v * v_sum;
  }
  return cv::fastAtan2(static_cast<float>(m01), static_cast<float>(m10));
}

// Needs k.angle already set and a blurred level. A sample at (15, 15) turned by 45 degrees lands
// 21 pixels from the corner, so the corner must lie at least that far inside the level for a patch
// of 31.
void OrbFeatures::describe_one(const cv::KeyPoint& k, const cv::Mat& level,
                               std::uint8_t* out) const {
  const float back = 1.f / level_scale_[static_cast<std::size_t>(k.octave)];
  const float angle = k.angle * static_cast<float>(CV_PI / 180.f);
  const float a = std::cos(angle), b = std::sin(angle);
  const std::uint8_t* centre =
      level.ptr<std::uint8_t>(cvRound(k.pt.y * back)) + cvRound(k.pt.x * back);
  const int step = static_cast<int>(level.step);
  const auto sample = [&](const cv::Point& p) {
    // Turning the sample points with the corner makes the bits largely independent of the
    // picture's rotation.
    const float x = p.x * a - p.y * b, y = p.x * b + p.y * a;
    return centre[cvRound(y) * step + cvRound(x)];
  };
  const cv::Point* pair = pattern_.data();
  for (int byte = 0; byte < kTests / 8; ++byte) {
    int bits = 0;
    for (int bit = 0; bit < 8; ++bit, pair += 2) {
      // A bit is set when the first point of its pair is darker than the second; the first pair
      // goes to the lowest bit.
      bits |= (sample(pair[0]) < sample(pair[1]) ? 1 : 0) << bit;
    }
    out[byte] = static_cast<std::uint8_t>(bits);
  }
}

void OrbFeatures::describe(std::vector<cv::KeyPoint>& corners, cv::Mat& descriptors) {
  // Rows go by level, as ORB orders what it describes.
  std::stable_sort(
      corners.begin(), corners.end(),
      [](const cv::KeyPoint& a, const cv::KeyPoint& b) { return a.octave < b.octave; });
  // Drops corners whose level the last find did not build. The caller's vector shrinks and is
  // reordered, so that row i describes corner i on return.
  corners.erase(std::remove_if(corners.begin(), corners.end(),
                               [&](const cv::KeyPoint& k) {
                                 return k.octave < 0 || k.octave >= levels_ ||
                                        pyramid_[static_cast<std::size_t>(k.octave)].empty();
                               }),
                corners.end());
  descriptors.create(static_cast<int>(corners.size()), kTests / 8, CV_8U);
  for (std::size_t i = 0; i < corners.size(); ++i) {
    cv::KeyPoint& k = corners[i];
    const std::size_t l = static_cast<std::size_t>(k.octave);
    // Measured on the unblurred level, and before the sampling, which turns by it.
    k.angle = angle_at(k);
    // A level is blurred when its first corner comes up and reused until the next find.
    if (smoothed_[l].empty()) {
      // Blurred as a view into a bordered copy, as ORB blurs its pyramid: OpenCV blurs a
      // view with a parent by other means than a whole image, a grey level off here and there.
      cv::Mat bordered;
      cv::copyMakeBorder(pyramid_[l], bordered, kBorder, kBorder, kBorder, kBorder,
                         cv::BORDER_REFLECT_101);
      cv::GaussianBlur(bordered(cv::Rect(kBorder, kBorder, pyramid_[l].cols, pyramid_[l].rows)),
                       smoothed_[l], cv::Size(7, 7), 2, 2, cv::BORDER_REFLECT_101);
    }
    describe_one(k, smoothed_[l], descriptors.ptr<std::uint8_t>(static_cast<int>(i)));
  }
}

}  // namespace engine::cvx
