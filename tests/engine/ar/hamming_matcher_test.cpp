/*
 * Checks the Hamming matcher against a slow but plain reference that counts differing bits for
 * every train row and sorts the result. Descriptors come from fixed seeds, so a failure repeats.
 * For each case the expected neighbours are worked out once and the train rows packed once, then
 * each kernel in the loop must give the same rows and distances in the same order. A second test
 * feeds in views of a wider matrix, then train rows of the wrong width or type.
 */
#include "engine/ar/opencv/hamming_matcher.h"

#include <algorithm>
#include <bitset>
#include <cstdio>
#include <string>

#include <gtest/gtest.h>

namespace {

using engine::cvx::DescriptorBlocks;
using engine::cvx::HammingKernel;
using engine::cvx::Neighbours;

cv::Mat random_descriptors(int rows, std::uint64_t seed) {
  cv::Mat m(rows, 32, CV_8U);
  cv::RNG rng(seed);
  rng.fill(m, cv::RNG::UNIFORM, 0, 256);
  return m;
}

// XOR leaves a 1 for each differing bit, so 0xF0 against 0xF1 adds 1; over 32 bytes the sum runs
// from 0 to 256.
int distance(const cv::Mat& a, int i, const cv::Mat& b, int j) {
  int d = 0;
  for (int c = 0; c < 32; ++c)
    d += std::bitset<8>(a.at<std::uint8_t>(i, c) ^ b.at<std::uint8_t>(j, c)).count();
  return d;
}

// The k nearest by a plain sort, nearest first and the lower row first among equals.
Neighbours by_sorting(const cv::Mat& queries, int q, const cv::Mat& train, int k) {
  std::vector<std::pair<int, int>> all;
  for (int t = 0; t < train.rows; ++t) all.push_back({distance(queries, q, train, t), t});
  std::sort(all.begin(), all.end());
  Neighbours n;
  for (int i = 0; i < k && i < static_cast<int>(all.size()); ++i) {
    n[static_cast<std::size_t>(i)] = {all[static_cast<std::size_t>(i)].second,
                                      all[static_cast<std::size_t>(i)].first};
  }
  return n;
}

void expect_same(const std::vector<Neighbours>& got, const std::vector<Neighbours>& want,
                 const std::string& what) {
  // A fatal failure leaves only this function; the calling test goes on to its next kernel or
  // case.
  ASSERT_EQ(got.size(), want.size()) << what;
  for (std::size_t q = 0; q < got.size(); ++q) {
    // All four places are compared even when k is smaller, so a kernel must leave the places it
    // does not fill just as a default Neighbours has them.
    for (std::size_t i = 0; i < 4; ++i) {
      EXPECT_EQ(got[q][i].index, want[q][i].index) << what << " query " << q << " rank " << i;
      EXPECT_EQ(got[q][i].distance, want[q][i].distance) << what << " query " << q << " rank " << i;
    }
  }
}

struct Case {
  const char* name;
  int queries;
  int train;
  int k;
  bool near_copies;  // queries are train rows with a few bits flipped, so real neighbours exist
  bool twins;        // every train row appears twice, so distances tie
};

// Sizes around the block of eight rows and the cache slice, few and many queries (the vector
// kernel takes queries four at a time), every k.
const Case kCases[] = {
    {"one row", 3, 1, 4, false, false},          {"under a block", 5, 7, 2, true, false},
    {"a block and one", 9, 9, 3, true, false},   {"ties", 6, 40, 4, true, true},
    {"several slices", 7, 4200, 4, true, false}, {"nearest only", 13, 1001, 1, true, false},
};

TEST(HammingMatcher, EveryKernelFindsTheNearestRowsInOrderAsASortWould) {
  std::printf("fastest kernel here: %s\n", engine::cvx::fastest_hamming_kernel());
  for (const Case& c : kCases) {
    cv::Mat train = random_descriptors(c.twins ? c.train / 2 : c.train, 7 + c.train);
    // For 40 train rows, 20 are drawn and stacked twice: row t returns as row t + 20 at the same
    // distance, and the lower must rank first.
    if (c.twins) cv::vconcat(train, train, train);
    cv::Mat queries = random_descriptors(c.queries, 99 + c.queries);
    if (c.near_copies) {
      cv::RNG rng(5);
      for (int q = 0; q < queries.rows; ++q) {
        train.row(rng.uniform(0, train.rows)).copyTo(queries.row(q));
        // Query 0 gets one flip and query 4 gets five; a bit drawn twice flips back, so this is
        // the most a copy can differ by.
        for (int flip = 0; flip < 1 + q % 20; ++flip) {
          queries.at<std::uint8_t>(q, rng.uniform(0, 32)) ^=
              static_cast<std::uint8_t>(1u << rng.uniform(0, 8));
        }
      }
    }
    std::vector<Neighbours> want;
    for (int q = 0; q < queries.rows; ++q) want.push_back(by_sorting(queries, q, train, c.k));
    const DescriptorBlocks blocks(train);
    for (const auto kernel :
         {HammingKernel::Portable, HammingKernel::Vector256, HammingKernel::Fastest}) {
      expect_same(engine::cvx::nearest_neighbours(queries, blocks, c.k, kernel), want,
                  std::string(c.name) + ", kernel " + std::to_string(static_cast<int>(kernel)));
    }
  }
}

TEST(HammingMatcher, RowsOfAWiderMatrixAndWrongShapesAreHandled) {
  const cv::Mat wide = random_descriptors(20, 3).reshape(1, 10);  // 10 rows of 64 bytes
  const cv::Mat train = wide.colRange(1, 33);                     // unaligned, not continuous
  const cv::Mat queries = wide.colRange(31, 63).rowRange(2, 6);
  std::vector<Neighbours> want;
  for (int q = 0; q < queries.rows; ++q) want.push_back(by_sorting(queries, q, train, 4));
  expect_same(engine::cvx::nearest_neighbours(queries, train, 4), want, "views");

  // Train rows of 16 bytes cannot be compared with 32-byte queries, yet the result still has one
  // entry for each of the four queries, with index -1.
  const auto none =
      engine::cvx::nearest_neighbours(queries, random_descriptors(4, 1).colRange(0, 16), 2);
  ASSERT_EQ(none.size(), 4u);
  EXPECT_EQ(none[0][0].index, -1);
  EXPECT_TRUE(DescriptorBlocks(cv::Mat(3, 32, CV_32F)).empty());
}

}  // namespace
