#pragma once

#include <optional>
#include <string_view>
#include <tuple>
#include <vector>

#include "api/json_field.h"
#include "api/json_member.h"
#include "api/member_match.h"
#include "engine/json/json.h"

namespace API {

// Reads and writes a record through the field list it declares as `static auto Fields()`, a
// tuple of `Field("name", &Record::name)` in declaration order. Absent (or null) members keep
// the field's default; members without a field are ignored; a member of the wrong JSON type
// makes the record unreadable.
template <class T>
class JsonRecord {
 public:
  static std::optional<T> Read(const engine::Json& json, MemberMatch match) {
    if (!json.is_object()) return std::nullopt;
    T record{};
    bool fits = true;
    std::apply(
        [&](const auto&... field) {
          ((fits = fits && ReadField(json, match, record, field)), ...);
        },
        T::Fields());
    if (!fits) return std::nullopt;
    return record;
  }

  static std::optional<T> Parse(std::string_view text, MemberMatch match) {
    auto json = engine::Json::parse(text);
    if (!json) return std::nullopt;
    return Read(*json, match);
  }

  static std::optional<std::vector<T>> ParseArray(std::string_view text, MemberMatch match) {
    auto json = engine::Json::parse(text);
    if (!json || !json->is_array()) return std::nullopt;
    std::vector<T> records;
    records.reserve(json->size());
    for (const engine::Json& element : *json->elements()) {
      auto record = Read(element, match);
      if (!record) return std::nullopt;
      records.push_back(std::move(*record));
    }
    return records;
  }

  // One JSON object with the members in the order of the field list.
  static engine::Json Write(const T& record) {
    engine::Json object = engine::Json::object();
    std::apply(
        [&](const auto&... field) {
          (json_member::Write(object, field.name, record.*(field.member)), ...);
        },
        T::Fields());
    return object;
  }

 private:
  template <class Member>
  static bool ReadField(const engine::Json& json, MemberMatch match, T& record,
                        const JsonField<T, Member>& field) {
    const engine::Json* value =
        match == MemberMatch::Exact ? json.find(field.name) : json.find_ci(field.name);
    if (!value || value->is_null()) return true;
    return json_member::Read(*value, record.*(field.member));
  }
};

}  // namespace API
