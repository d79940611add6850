/*
 * Turns raw request text into values the server can use: JSON members, trimmed or measured
 * strings, the sign-in token and the key a client is counted under. The functions keep no state,
 * and they report bad input through their return values.
 */
#include "backend/request_fields.h"

#include <arpa/inet.h>

#include <cstdio>

namespace backend {
namespace {
constexpr int kBodyNesting = 8;
}  // namespace

std::optional<engine::Json> RequestFields::ParseObject(std::string_view body) {
  auto json = engine::Json::parse(body, kBodyNesting);
  if (!json || !json->is_object()) return std::nullopt;
  return json;
}

// A JSON null counts as absent, and in both cases `out` is left untouched.
bool RequestFields::ReadText(const engine::Json& object, std::string_view name,
                             std::optional<std::string>& out, bool required) {
  const engine::Json* value = object.find(name);
  if (!value || value->is_null()) return !required;
  out = value->as_string();
  return out.has_value();
}

// Counts code points by skipping continuation bytes (10xxxxxx): "é" is C3 A9 and counts as 1.
std::size_t RequestFields::Utf8Length(std::string_view text) {
  std::size_t count = 0;
  for (char ch : text)
    if ((static_cast<unsigned char>(ch) & 0xC0) != 0x80) ++count;
  return count;
}

std::string RequestFields::Trim(std::string_view text) {
  auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return {};
  auto last = text.find_last_not_of(" \t\r\n");
  return std::string(text.substr(first, last - first + 1));
}

bool RequestFields::HasControl(std::string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte < 0x20 || byte == 0x7F) return true;
    if (byte == 0xC2 && i + 1 < text.size()) {
      const auto next = static_cast<unsigned char>(text[i + 1]);
      if (next >= 0x80 && next <= 0x9F) return true;
    }
  }
  return false;
}

std::string RequestFields::TokenFrom(std::string_view authorization) {
  std::string value = Trim(authorization);
  if (value.size() > 7 &&
      (value.compare(0, 7, "Bearer ") == 0 || value.compare(0, 7, "bearer ") == 0))
    value = Trim(std::string_view(value).substr(7));
  return value;
}

std::string RequestFields::ClientKey(std::string_view remote_address) {
  const std::string address(remote_address);
  in6_addr v6{};
  // Text that is not IPv6, a plain IPv4 address included, is its own key.
  if (::inet_pton(AF_INET6, address.c_str(), &v6) != 1) return address;
  const unsigned char* b = v6.s6_addr;
  bool mapped = true;  // ::ffff:a.b.c.d is an IPv4 client
  for (int i = 0; i < 10; ++i) mapped = mapped && b[i] == 0;
  if (mapped && b[10] == 0xFF && b[11] == 0xFF) {
    char text[16];
    std::snprintf(text, sizeof text, "%u.%u.%u.%u", b[12], b[13], b[14], b[15]);
    return text;
  }
  // Keeps the first 8 bytes: 2001:db8:1:2::5 becomes "2001:0db8:0001:0002::/64", as does every
  // other address in that network.
  char text[40];
  std::snprintf(text, sizeof text, "%02x%02x:%02x%02x:%02x%02x:%02x%02x::/64", b[0], b[1], b[2],
                b[3], b[4], b[5], b[6], b[7]);
  return text;
}

}  // namespace backend
