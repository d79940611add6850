/*
 * Parses hex colour strings into float channels, rejecting a wrong length or a non-hex digit as a
 * whole rather than keeping the channels read so far.
 */
#include "engine/core/color.h"

#include <cstring>

namespace engine {

namespace {
int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}
}  // namespace

Color Color::hex(const char* text) {
  const Color fallback{1, 0, 1, 1};
  if (!text || text[0] != '#') return fallback;
  std::size_t n = std::strlen(text + 1);
  if (n != 6 && n != 8) return fallback;
  // Alpha stays 1 when only six digits are given.
  float channels[4] = {1, 1, 1, 1};
  for (std::size_t i = 0; i < n / 2; ++i) {
    int hi = hex_digit(text[1 + 2 * i]);
    int lo = hex_digit(text[2 + 2 * i]);
    if (hi < 0 || lo < 0) return fallback;
    // "80" gives 8 * 16 + 0 = 128, stored as about 0.502.
    channels[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
  }
  return {channels[0], channels[1], channels[2], channels[3]};
}

}  // namespace engine
