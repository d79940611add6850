#pragma once

#include <cstdint>
#include <utility>
#include <variant>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// A JSON value that keeps object members in insertion order. The layers above the engine read
// and write JSON only through this type, so no third-party header leaks upwards.
class Json {
 public:
  enum class Type { Null, Bool, Integer, Float, String, Array, Object };

  // Nesting deeper than this is refused before parsing, so hostile input cannot exhaust memory.
  static constexpr int kDefaultMaxDepth = 64;

  Json();  // null
  Json(std::nullptr_t) : Json() {}
  Json(bool value);
  Json(int value);
  Json(std::int64_t value);
  Json(double value);
  Json(const char* value);
  Json(std::string value);
  Json(std::string_view value);

  static Json object();
  static Json array();

  // Parses one JSON document. Returns nothing on a syntax error or excessive nesting; `error`
  // then holds a short reason (never the input itself).
  static std::optional<Json> parse(std::string_view text, int max_depth = kDefaultMaxDepth,
                                   std::string* error = nullptr);
  std::string dump(int indent = -1) const;

  Type type() const;
  bool is_null() const { return type() == Type::Null; }
  bool is_bool() const { return type() == Type::Bool; }
  bool is_number() const { return type() == Type::Integer || type() == Type::Float; }
  bool is_integer() const { return type() == Type::Integer; }
  bool is_string() const { return type() == Type::String; }
  bool is_array() const { return type() == Type::Array; }
  bool is_object() const { return type() == Type::Object; }

  // Scalars: empty when the value has another type.
  std::optional<bool> as_bool() const;
  std::optional<std::int64_t> as_int() const;  // integers, and floats with no fraction
  std::optional<double> as_double() const;
  std::optional<std::string> as_string() const;

  // Objects. `find` matches the key exactly; `find_ci` ignores ASCII case.
  const Json* find(std::string_view key) const;
  const Json* find_ci(std::string_view key) const;
  bool contains(std::string_view key) const { return find(key) != nullptr; }
  std::vector<std::string> keys() const;
  Json& set(std::string_view key, Json value);  // turns a null into an object
  bool erase(std::string_view key);

  // Objects' member count, arrays' element count, 0 otherwise.
  std::size_t size() const;
  const Json& at(std::size_t index) const;  // null value when out of range or not an array
  Json& push_back(Json value);              // turns a null into an array

  // Convenience readers with a default for a missing member or a wrong type.
  std::string get_string(std::string_view key, std::string fallback = {}) const;
  std::int64_t get_int(std::string_view key, std::int64_t fallback = 0) const;
  double get_double(std::string_view key, double fallback = 0.0) const;
  bool get_bool(std::string_view key, bool fallback = false) const;

  bool operator==(const Json& other) const = default;

  using Members = std::vector<std::pair<std::string, Json>>;
  using Elements = std::vector<Json>;
  const Members* members() const { return std::get_if<Members>(&value_); }
  const Elements* elements() const { return std::get_if<Elements>(&value_); }

 private:
  std::variant<std::nullptr_t, bool, std::int64_t, double, std::string, Elements, Members> value_;
};

// Deepest nesting of arrays and objects in `text`, counted without parsing (strings skipped).
int json_nesting_depth(std::string_view text);

}  // namespace engine
