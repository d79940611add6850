/*
 * Copies text byte by byte with control characters replaced, cutting first, so a result never
 * exceeds max_bytes plus the three dots.
 */
#include "engine/platform/log_text.h"

namespace engine {

std::string log_text(std::string_view text, std::size_t max_bytes) {
  const bool cut = text.size() > max_bytes;
  if (cut) text = text.substr(0, max_bytes);
  std::string result;
  result.reserve(text.size() + 3);
  for (char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    result += (byte < 0x20 || byte == 0x7f) ? '?' : c;
  }
  if (cut) result += "...";
  return result;
}

}  // namespace engine
