#include "engine/ar/opencv/hamming_matcher.h"

#include <algorithm>
#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace engine::cvx {
namespace {

using Query = std::array<std::uint64_t, DescriptorBlocks::kWords>;
constexpr int kLanes = DescriptorBlocks::kRows;
// Train rows are searched a slice at a time by every query, so the slice stays in the core's
// own cache instead of streaming the whole set from memory once per query (128 KiB).
constexpr int kSliceBlocks = 512;

struct Search {
  const std::vector<Query>& queries;
  const DescriptorBlocks& train;
  int k;
  std::vector<Neighbours>& best;
  std::vector<int>& worst;  // per query: distance a row must beat to enter its list
};

inline __attribute__((always_inline)) void offer(Search& s, std::size_t q, int index, int d) {
  if (d >= s.worst[q] || index >= s.train.rows()) return;
  Neighbours& best = s.best[q];
  int slot = s.k - 1;
  while (slot > 0 && best[static_cast<std::size_t>(slot - 1)].distance > d) {
    best[static_cast<std::size_t>(slot)] = best[static_cast<std::size_t>(slot - 1)];
    --slot;
  }
  best[static_cast<std::size_t>(slot)] = {index, d};
  s.worst[q] = best[static_cast<std::size_t>(s.k - 1)].distance;
}

// Offers the rows of `lanes` (bits, lowest first) from `first_row` on, with their distances.
inline __attribute__((always_inline)) void offer_lanes(Search& s, std::size_t q, int first_row,
                                                       unsigned lanes, const std::int64_t* d) {
  while (lanes != 0) {
    const int lane = __builtin_ctz(lanes);
    lanes &= lanes - 1;
    offer(s, q, first_row + lane, static_cast<int>(d[lane]));
  }
}

// Queries go four at a time (then one by one) over each slice of train rows.
using Group = void (*)(Search& s, std::size_t q0, int from, int to);
void search_slices(Search& s, Group four, Group one) {
  const std::size_t n = s.queries.size();
  for (int from = 0; from < s.train.blocks(); from += kSliceBlocks) {
    const int to = std::min(s.train.blocks(), from + kSliceBlocks);
    std::size_t q = 0;
    for (; q + 4 <= n; q += 4) four(s, q, from, to);
    for (; q < n; ++q) one(s, q, from, to);
  }
}

// Inlined into both entry points below, so the one built for the population-count instruction
// really uses it.
inline __attribute__((always_inline)) void portable_slice(Search& s, int from, int to) {
  for (std::size_t q = 0; q < s.queries.size(); ++q) {
    const Query& a = s.queries[q];
    for (int b = from; b < to; ++b) {
      const std::uint64_t* w = s.train.block(b, 0);
      for (int lane = 0; lane < kLanes; ++lane) {
        const int d = __builtin_popcountll(a[0] ^ w[lane]) +
                      __builtin_popcountll(a[1] ^ w[kLanes + lane]) +
                      __builtin_popcountll(a[2] ^ w[2 * kLanes + lane]) +
                      __builtin_popcountll(a[3] ^ w[3 * kLanes + lane]);
        if (d < s.worst[q]) offer(s, q, b * kLanes + lane, d);
      }
    }
  }
}

inline __attribute__((always_inline)) void portable_body(Search& s) {
  for (int from = 0; from < s.train.blocks(); from += kSliceBlocks) {
    portable_slice(s, from, std::min(s.train.blocks(), from + kSliceBlocks));
  }
}

#if defined(__x86_64__)
__attribute__((target("popcnt"))) void search_popcnt(Search& s) {
  portable_body(s);
}

#define VECTOR_TARGET __attribute__((target("avx512f,avx512vpopcntdq")))

// Q queries against each block of the slice: every block is loaded once for all of them.
template <int Q>
VECTOR_TARGET void vector_group(Search& s, std::size_t q0, int from, int to) {
  __m512i query[Q][DescriptorBlocks::kWords];
  __m512i worst[Q];
  for (int j = 0; j < Q; ++j) {
    for (int w = 0; w < DescriptorBlocks::kWords; ++w) {
      query[j][w] = _mm512_set1_epi64(static_cast<long long>(s.queries[q0 + j][w]));
    }
    worst[j] = _mm512_set1_epi64(s.worst[q0 + j]);
  }
  for (int b = from; b < to; ++b) {
    const std::uint64_t* p = s.train.block(b, 0);
    const __m512i w0 = _mm512_loadu_si512(p);
    const __m512i w1 = _mm512_loadu_si512(p + kLanes);
    const __m512i w2 = _mm512_loadu_si512(p + 2 * kLanes);
    const __m512i w3 = _mm512_loadu_si512(p + 3 * kLanes);
    for (int j = 0; j < Q; ++j) {
      const __m512i d = _mm512_add_epi64(
          _mm512_add_epi64(_mm512_popcnt_epi64(_mm512_xor_si512(query[j][0], w0)),
                           _mm512_popcnt_epi64(_mm512_xor_si512(query[j][1], w1))),
          _mm512_add_epi64(_mm512_popcnt_epi64(_mm512_xor_si512(query[j][2], w2)),
                           _mm512_popcnt_epi64(_mm512_xor_si512(query[j][3], w3))));
      const __mmask8 closer = _mm512_cmplt_epi64_mask(d, worst[j]);
      if (closer == 0) continue;
      alignas(64) std::int64_t lane_d[kLanes];
      _mm512_store_si512(lane_d, d);
      offer_lanes(s, q0 + static_cast<std::size_t>(j), b * kLanes, closer, lane_d);
      worst[j] = _mm512_set1_epi64(s.worst[q0 + static_cast<std::size_t>(j)]);
    }
  }
}

#undef VECTOR_TARGET

#define VECTOR_TARGET __attribute__((target("avx2")))

// Without a vector population count, each byte's bits are counted by two table lookups (one per
// half byte), summed over the row's 32 bytes per 64-bit lane; a block is two vectors of four.
template <int Q>
VECTOR_TARGET void lookup_group(Search& s, std::size_t q0, int from, int to) {
  const __m256i table = _mm256_setr_epi8(0, 1, 1, 2, 1, 2, 2, 3, 1, 2, 2, 3, 2, 3, 3, 4, 0, 1, 1, 2,
                                         1, 2, 2, 3, 1, 2, 2, 3, 2, 3, 3, 4);
  const __m256i low = _mm256_set1_epi8(0x0f);
  __m256i query[Q][DescriptorBlocks::kWords];
  __m256i worst[Q];
  for (int j = 0; j < Q; ++j) {
    for (int w = 0; w < DescriptorBlocks::kWords; ++w) {
      query[j][w] = _mm256_set1_epi64x(static_cast<long long>(s.queries[q0 + j][w]));
    }
    worst[j] = _mm256_set1_epi64x(s.worst[q0 + j]);
  }
  for (int b = from; b < to; ++b) {
    for (int half = 0; half < 2; ++half) {
      __m256i rows[DescriptorBlocks::kWords];
      for (int w = 0; w < DescriptorBlocks::kWords; ++w) {
        rows[w] =
            _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s.train.block(b, w) + 4 * half));
      }
      for (int j = 0; j < Q; ++j) {
        const auto count = [&](__m256i bytes, int w) VECTOR_TARGET {
          const __m256i x = _mm256_xor_si256(query[j][w], rows[w]);
          bytes = _mm256_add_epi8(bytes, _mm256_shuffle_epi8(table, _mm256_and_si256(x, low)));
          return _mm256_add_epi8(
              bytes, _mm256_shuffle_epi8(table, _mm256_and_si256(_mm256_srli_epi16(x, 4), low)));
        };
        // Half the bits first: rows already as far as the query's worst kept neighbour on them
        // cannot come nearer on the rest, and most rows of a large set are that far.
        __m256i bytes = count(count(_mm256_setzero_si256(), 0), 1);
        const __m256i half_d = _mm256_sad_epu8(bytes, _mm256_setzero_si256());
        if (_mm256_movemask_pd(_mm256_castsi256_pd(_mm256_cmpgt_epi64(worst[j], half_d))) == 0) {
          continue;
        }
        bytes = count(count(bytes, 2), 3);
        const __m256i d = _mm256_sad_epu8(bytes, _mm256_setzero_si256());
        const int closer = _mm256_movemask_pd(_mm256_castsi256_pd(_mm256_cmpgt_epi64(worst[j], d)));
        if (closer == 0) continue;
        alignas(32) std::int64_t lane_d[4];
        _mm256_store_si256(reinterpret_cast<__m256i*>(lane_d), d);
        offer_lanes(s, q0 + static_cast<std::size_t>(j), b * kLanes + 4 * half,
                    static_cast<unsigned>(closer), lane_d);
        worst[j] = _mm256_set1_epi64x(s.worst[q0 + static_cast<std::size_t>(j)]);
      }
    }
  }
}

#undef VECTOR_TARGET

bool has_512() {
  return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512vpopcntdq");
}
bool has_256() {
  return __builtin_cpu_supports("avx2");
}
#endif

void search_plain(Search& s) {
  portable_body(s);
}

}  // namespace

const char* fastest_hamming_kernel() {
#if defined(__x86_64__)
  if (has_512()) return "512-bit population count";
  if (has_256()) return "256-bit lookup";
#endif
  return "64-bit population count";
}

std::vector<Neighbours> nearest_neighbours(const cv::Mat& queries, const DescriptorBlocks& train,
                                           int k, HammingKernel kernel) {
  std::vector<Neighbours> out(static_cast<std::size_t>(queries.rows));
  k = std::clamp(k, 1, 4);
  if (queries.empty() || train.empty() || queries.type() != CV_8U ||
      queries.cols != static_cast<int>(sizeof(Query))) {
    return out;
  }
  std::vector<Query> rows(static_cast<std::size_t>(queries.rows));
  // Copied bytewise: a row of a view into a wider matrix need not be 8-byte aligned.
  for (int q = 0; q < queries.rows; ++q) {
    std::memcpy(rows[static_cast<std::size_t>(q)].data(), queries.ptr(q), sizeof(Query));
  }
  std::vector<int> worst(rows.size(), Neighbour{}.distance);
  Search s{rows, train, k, out, worst};
#if defined(__x86_64__)
  if (kernel == HammingKernel::Fastest && has_512()) {
    search_slices(s, vector_group<4>, vector_group<1>);
    return out;
  }
  if (kernel != HammingKernel::Portable && has_256()) {
    search_slices(s, lookup_group<4>, lookup_group<1>);
    return out;
  }
  if (__builtin_cpu_supports("popcnt")) {
    search_popcnt(s);
    return out;
  }
#endif
  (void)kernel;
  search_plain(s);
  return out;
}

std::vector<Neighbours> nearest_neighbours(const cv::Mat& queries, const cv::Mat& train, int k) {
  return nearest_neighbours(queries, DescriptorBlocks(train), k);
}

}  // namespace engine::cvx
