/*
 * Writes a user as JSON text directly, checking the UTF-8 of each text field while copying it.
 * Write joins fixed keys with fields escaped by AppendString, which asks SequenceLength about
 * every non-ASCII character. If a field fails, the partial text is dropped and the whole object is
 * built again through engine::Json, so the keys and their order must stay the same in both halves
 * of Write.
 */
#include "backend/user_body.h"

#include <cstdint>
#include <string_view>

#include "engine/json/json.h"

namespace backend {
namespace {

// The length of the UTF-8 sequence starting at `text[at]`, or 0 when none is there.
std::size_t SequenceLength(std::string_view text, std::size_t at) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(at);
  std::size_t length = 0;
  std::uint32_t point = 0;
  if (lead < 0x80) return 1;
  // 0xC0 and 0xC1 could only begin overlong forms, and leads above 0xF4 only points past U+10FFFF,
  // so neither is accepted as a lead.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    point = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    point = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    point = lead & 0x07;
  } else {
    return 0;
  }
  if (at + length > text.size()) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(at + i) & 0xC0) != 0x80) return 0;
    // Each following byte adds six bits: E2 82 AC starts with 0x2, becomes 0x82, then 0x20AC.
    point = (point << 6) | (byte(at + i) & 0x3F);
  }
  // Overlong forms, surrogates and points past U+10FFFF are not UTF-8.
  if ((length == 3 && point < 0x800) || (length == 4 && point < 0x10000) ||
      (point >= 0xD800 && point <= 0xDFFF) || point > 0x10FFFF)
    return 0;
  return length;
}

// Appends `text` as a JSON string; false when it is not valid UTF-8.
bool AppendString(std::string& out, std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  out += '"';
  for (std::size_t i = 0; i < text.size();) {
    const char c = text[i];
    const auto u = static_cast<unsigned char>(c);
    if (u >= 0x80) {
      const std::size_t length = SequenceLength(text, i);
      // Leaves `out` with an open string, so the caller must discard it after a false.
      if (length == 0) return false;
      out.append(text, i, length);
      i += length;
      continue;
    }
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\b':
        out += "\\b";
        break;
      case '\f':
        out += "\\f";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        if (u < 0x20) {
          out += "\\u00";
          out += kHex[u >> 4];
          out += kHex[u & 0x0F];
        } else {
          out += c;
        }
    }
    ++i;
  }
  out += '"';
  return true;
}

}  // namespace

std::string UserBody::Write(const StoredUser& user) {
  std::string out;
  // The keys, punctuation and quotes take 39 characters and a 64-bit id at most 20, so 64 covers
  // them; only escapes can make the text grow further.
  out.reserve(64 + user.name.size() + user.email.size() + user.phone.size());
  out += "{\"id\":";
  out += std::to_string(user.id);
  out += ",\"name\":";
  bool ok = AppendString(out, user.name);
  out += ",\"email\":";
  ok = ok && AppendString(out, user.email);
  out += ",\"phone\":";
  ok = ok && AppendString(out, user.phone);
  out += '}';
  if (ok) return out;
  engine::Json body = engine::Json::object();
  body.set("id", engine::Json(user.id));
  body.set("name", engine::Json(user.name));
  body.set("email", engine::Json(user.email));
  body.set("phone", engine::Json(user.phone));
  return body.dump();
}

}  // namespace backend
