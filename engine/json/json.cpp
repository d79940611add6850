/*
 * Wraps nlohmann's parser and writer behind a variant-based Json value. parse checks nesting
 * depth, lets the library read the text and copies the result into Json; dump makes the reverse
 * copy and prints it. Objects are lists of key and value pairs, so they keep their order and
 * lookups are linear. Reading a missing key or wrong type gives null, an empty optional or the
 * caller's fallback rather than an exception.
 */
#include "engine/json/json.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <nlohmann/json.hpp>

namespace engine {

namespace {

using Value = nlohmann::ordered_json;

bool iequals(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    // tolower is undefined for negative values, so bytes above 127 must go through unsigned char
    // first.
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  }
  return true;
}

// Nesting is bounded before parsing, so these recursive conversions stay shallow.
Json from_value(const Value& v) {
  switch (v.type()) {
    case Value::value_t::boolean:
      return Json(v.get<bool>());
    case Value::value_t::number_integer:
      return Json(v.get<std::int64_t>());
    // The parser stores non-negative integers as unsigned, so ordinary numbers such as 5 come this
    // way. Values above INT64_MAX become doubles and may lose low digits.
    case Value::value_t::number_unsigned: {
      auto u = v.get<std::uint64_t>();
      if (u <= static_cast<std::uint64_t>(INT64_MAX)) return Json(static_cast<std::int64_t>(u));
      return Json(static_cast<double>(u));
    }
    case Value::value_t::number_float:
      return Json(v.get<double>());
    case Value::value_t::string:
      return Json(v.get<std::string>());
    case Value::value_t::array: {
      Json out = Json::array();
      for (const auto& e : v) out.push_back(from_value(e));
      return out;
    }
    case Value::value_t::object: {
      Json out = Json::object();
      for (auto it = v.begin(); it != v.end(); ++it) out.set(it.key(), from_value(it.value()));
      return out;
    }
    default:
      return Json();
  }
}

Value to_value(const Json& j) {
  // Each dereference below relies on type() having picked the accessor that matches the stored
  // alternative.
  switch (j.type()) {
    case Json::Type::Null:
      return Value();
    case Json::Type::Bool:
      return Value(*j.as_bool());
    case Json::Type::Integer:
      return Value(*j.as_int());
    case Json::Type::Float:
      return Value(*j.as_double());
    case Json::Type::String:
      return Value(*j.as_string());
    case Json::Type::Array: {
      Value out = Value::array();
      for (const auto& e : *j.elements()) out.push_back(to_value(e));
      return out;
    }
    case Json::Type::Object: {
      Value out = Value::object();
      for (const auto& [k, e] : *j.members()) out[k] = to_value(e);
      return out;
    }
  }
  return Value();
}

}  // namespace

Json::Json() : value_(nullptr) {}
Json::Json(bool value) : value_(value) {}
// Without this overload an int would convert equally well to bool, int64 or double, and the call
// would be ambiguous.
Json::Json(int value) : value_(static_cast<std::int64_t>(value)) {}
Json::Json(std::int64_t value) : value_(value) {}
Json::Json(double value) : value_(value) {}
// A string literal would otherwise prefer the bool constructor, since pointer-to-bool beats a
// conversion to std::string. The pointer must not be null.
Json::Json(const char* value) : value_(std::string(value)) {}
Json::Json(std::string value) : value_(std::move(value)) {}
Json::Json(std::string_view value) : value_(std::string(value)) {}

// Gives an empty object, which differs from null: it prints as {} and ignores push_back.
Json Json::object() {
  Json j;
  j.value_ = Members{};
  return j;
}

Json Json::array() {
  Json j;
  j.value_ = Elements{};
  return j;
}

// Scans without recursion, so deep input cannot exhaust the stack here. Brackets inside strings do
// not count, and an escaped quote does not end a string: [{"a":"]"}] gives 2.
int json_nesting_depth(std::string_view text) {
  int depth = 0;
  int deepest = 0;
  bool in_string = false;
  bool escaped = false;
  for (char c : text) {
    if (in_string) {
      if (escaped) {
        escaped = false;
      } else if (c == '\\') {
        escaped = true;
      } else if (c == '"') {
        in_string = false;
      }
      continue;
    }
    if (c == '"') {
      in_string = true;
    } else if (c == '[' || c == '{') {
      deepest = std::max(deepest, ++depth);
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return deepest;
}

std::optional<Json> Json::parse(std::string_view text, int max_depth, std::string* error) {
  // Must come before the library parse and from_value, since from_value recurses once per level.
  if (json_nesting_depth(text) > max_depth) {
    if (error) *error = "nesting deeper than " + std::to_string(max_depth);
    return std::nullopt;
  }
  // The last argument turns exceptions off, so bad text yields a discarded value instead.
  Value v = Value::parse(text.begin(), text.end(), nullptr, false);
  if (v.is_discarded()) {
    if (error) *error = "not valid JSON";
    return std::nullopt;
  }
  return from_value(v);
}

std::string Json::dump(int indent) const {
  // The replace handler substitutes invalid UTF-8 in strings, where the library's default would
  // throw. A negative indent prints on one line.
  return to_value(*this).dump(indent, ' ', false, Value::error_handler_t::replace);
}

Json::Type Json::type() const {
  // The cases are positions in the variant, so reordering its alternatives means changing them
  // too.
  switch (value_.index()) {
    case 1:
      return Type::Bool;
    case 2:
      return Type::Integer;
    case 3:
      return Type::Float;
    case 4:
      return Type::String;
    case 5:
      return Type::Array;
    case 6:
      return Type::Object;
    default:
      return Type::Null;
  }
}

std::optional<bool> Json::as_bool() const {
  if (auto* b = std::get_if<bool>(&value_)) return *b;
  return std::nullopt;
}

std::optional<std::int64_t> Json::as_int() const {
  if (auto* i = std::get_if<std::int64_t>(&value_)) return *i;
  if (auto* d = std::get_if<double>(&value_)) {
    // Whole doubles are accepted, so 3.0 gives 3 and 2.5 gives nothing. The bound lies just below
    // 2^63, about 9.22e18, because casting a larger value would be undefined.
    if (std::isfinite(*d) && std::floor(*d) == *d && std::fabs(*d) < 9.2e18)
      return static_cast<std::int64_t>(*d);
  }
  return std::nullopt;
}

std::optional<double> Json::as_double() const {
  if (auto* i = std::get_if<std::int64_t>(&value_)) return static_cast<double>(*i);
  if (auto* d = std::get_if<double>(&value_)) return *d;
  return std::nullopt;
}

std::optional<std::string> Json::as_string() const {
  if (auto* s = std::get_if<std::string>(&value_)) return *s;
  return std::nullopt;
}

// The pointer refers into this object's own list, so adding or erasing members can invalidate it.
const Json* Json::find(std::string_view key) const {
  if (auto* m = members()) {
    for (const auto& [k, v] : *m)
      if (k == key) return &v;
  }
  return nullptr;
}

const Json* Json::find_ci(std::string_view key) const {
  // An exact match wins regardless of order: with "Name" before "name", asking for "name" finds
  // the second.
  if (const Json* exact = find(key)) return exact;
  if (auto* m = members()) {
    for (const auto& [k, v] : *m)
      if (iequals(k, key)) return &v;
  }
  return nullptr;
}

std::vector<std::string> Json::keys() const {
  std::vector<std::string> out;
  if (auto* m = members())
    for (const auto& [k, v] : *m) out.push_back(k);
  return out;
}

Json& Json::set(std::string_view key, Json value) {
  // A null value turns into an object on first use; other non-object types are left unchanged. An
  // existing key keeps its position and only its value is replaced.
  if (std::holds_alternative<std::nullptr_t>(value_)) value_ = Members{};
  auto* m = std::get_if<Members>(&value_);
  if (!m) return *this;
  for (auto& [k, v] : *m) {
    if (k == key) {
      v = std::move(value);
      return *this;
    }
  }
  m->emplace_back(std::string(key), std::move(value));
  return *this;
}

bool Json::erase(std::string_view key) {
  auto* m = std::get_if<Members>(&value_);
  if (!m) return false;
  auto it = std::find_if(m->begin(), m->end(), [&](const auto& p) { return p.first == key; });
  if (it == m->end()) return false;
  m->erase(it);
  return true;
}

std::size_t Json::size() const {
  if (auto* m = members()) return m->size();
  if (auto* e = elements()) return e->size();
  return 0;
}

const Json& Json::at(std::size_t index) const {
  // The shared static null gives out-of-range indexes and non-arrays something valid to refer to.
  static const Json null_value;
  if (auto* e = elements(); e && index < e->size()) return (*e)[index];
  return null_value;
}

Json& Json::push_back(Json value) {
  // As in set, null becomes the container, here an array, and other types ignore the call.
  if (std::holds_alternative<std::nullptr_t>(value_)) value_ = Elements{};
  if (auto* e = std::get_if<Elements>(&value_)) e->push_back(std::move(value));
  return *this;
}

std::string Json::get_string(std::string_view key, std::string fallback) const {
  const Json* v = find(key);
  auto s = v ? v->as_string() : std::nullopt;
  return s ? *s : fallback;
}

std::int64_t Json::get_int(std::string_view key, std::int64_t fallback) const {
  const Json* v = find(key);
  auto i = v ? v->as_int() : std::nullopt;
  return i ? *i : fallback;
}

double Json::get_double(std::string_view key, double fallback) const {
  const Json* v = find(key);
  auto d = v ? v->as_double() : std::nullopt;
  return d ? *d : fallback;
}

bool Json::get_bool(std::string_view key, bool fallback) const {
  const Json* v = find(key);
  auto b = v ? v->as_bool() : std::nullopt;
  return b ? *b : fallback;
}

}  // namespace engine
