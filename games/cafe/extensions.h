#pragma once

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <random>
#include <utility>
#include <vector>

// Draws the next non-negative 32-bit number, below 2^31 - 1. Passed in where order must be
// random in play and fixed in tests.
using RandomSource = std::function<std::int32_t()>;

class Extensions {
 public:
  // A fresh generator seeded with the millisecond tick count, as in play.
  static RandomSource TickSeeded() {
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                        std::chrono::steady_clock::now().time_since_epoch())
                        .count();
    auto engine = std::make_shared<std::mt19937>(static_cast<std::uint32_t>(ms));
    return [engine] {
      std::uniform_int_distribution<std::int32_t> next(
          0, std::numeric_limits<std::int32_t>::max() - 1);
      return next(*engine);
    };
  }

  // The elements in random order: each is paired with the source's next number and the pairs
  // are sorted by it, stably, so equal numbers keep the input order. Drawn once per call: the
  // result is a list, not a sequence that reshuffles each time it is read.
  template <class T>
  static std::vector<T> ShuffleList(const std::vector<T>& sequence, const RandomSource& random) {
    std::vector<std::pair<std::int32_t, T>> keyed;
    keyed.reserve(sequence.size());
    for (const T& item : sequence) keyed.emplace_back(random ? random() : 0, item);
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<T> out;
    out.reserve(keyed.size());
    for (auto& [key, item] : keyed) out.push_back(std::move(item));
    return out;
  }
  template <class T>
  static std::vector<T> ShuffleList(const std::vector<T>& sequence) {
    return ShuffleList(sequence, TickSeeded());
  }
};
