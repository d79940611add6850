/*
 * Converts single record fields from and to JSON, with the overload chosen by the field's C++
 * type. Each reader assigns `out` only after its checks have passed, so a false result leaves the
 * field as it was. Writers add a member to the given object, or nothing for an unset optional.
 */
#include "api/json_member.h"

#include <limits>

#include "engine/net/iso8601.h"

namespace API::json_member {
namespace {

// Compares in the wider type before narrowing: 2147483648 gives nothing instead of wrapping to a
// negative number.
std::optional<std::int32_t> as_int32(const engine::Json& value) {
  auto wide = value.as_int();
  if (!wide || *wide < std::numeric_limits<std::int32_t>::min() ||
      *wide > std::numeric_limits<std::int32_t>::max())
    return std::nullopt;
  return static_cast<std::int32_t>(*wide);
}

}  // namespace

bool Read(const engine::Json& value, std::string& out) {
  auto text = value.as_string();
  if (!text) return false;
  out = std::move(*text);
  return true;
}

bool Read(const engine::Json& value, std::optional<std::string>& out) {
  auto text = value.as_string();
  if (!text) return false;
  out = std::move(*text);
  return true;
}

bool Read(const engine::Json& value, bool& out) {
  auto flag = value.as_bool();
  if (!flag) return false;
  out = *flag;
  return true;
}

bool Read(const engine::Json& value, std::int32_t& out) {
  auto number = as_int32(value);
  if (!number) return false;
  out = *number;
  return true;
}

bool Read(const engine::Json& value, StatusCode& out) {
  auto number = as_int32(value);
  if (!number) return false;
  // The number is not compared with the named codes, so a status without a name does not fail the
  // record.
  out = static_cast<StatusCode>(*number);
  return true;
}

bool Read(const engine::Json& value, std::optional<engine::DateTime>& out) {
  auto text = value.as_string();
  if (!text) return false;
  // Two checks can fail here: the member may not be text, or the text may not be a valid time.
  auto time = engine::parse_iso8601(*text);
  if (!time) return false;
  out = *time;
  return true;
}

void Write(engine::Json& object, std::string_view name, const std::string& value) {
  object.set(name, engine::Json(value));
}

void Write(engine::Json& object, std::string_view name, const std::optional<std::string>& value) {
  if (value) object.set(name, engine::Json(*value));
}

// A string literal passed as `value` would land here, since pointer to bool beats the conversion
// to `std::string`; pass a `std::string` for text.
void Write(engine::Json& object, std::string_view name, bool value) {
  object.set(name, engine::Json(value));
}

void Write(engine::Json& object, std::string_view name, std::int32_t value) {
  object.set(name, engine::Json(static_cast<int>(value)));
}

void Write(engine::Json& object, std::string_view name, StatusCode value) {
  // Written as a plain number, the form the matching reader accepts.
  object.set(name, engine::Json(static_cast<int>(value)));
}

void Write(engine::Json& object, std::string_view name,
           const std::optional<engine::DateTime>& value) {
  if (value) object.set(name, engine::Json(engine::format_iso8601(*value)));
}

}  // namespace API::json_member
