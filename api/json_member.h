#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "api/status_code.h"
#include "engine/json/json.h"
#include "engine/net/date_time.h"

// Conversions of one record field from and to a JSON member. A reader returns false when the
// member's JSON type does not fit the field, which makes the whole record unreadable.
namespace API::json_member {

bool Read(const engine::Json& value, std::string& out);
bool Read(const engine::Json& value, std::optional<std::string>& out);
bool Read(const engine::Json& value, bool& out);
bool Read(const engine::Json& value, std::int32_t& out);
bool Read(const engine::Json& value, StatusCode& out);
bool Read(const engine::Json& value, std::optional<engine::DateTime>& out);

// Unset optionals are left out of the object.
void Write(engine::Json& object, std::string_view name, const std::string& value);
void Write(engine::Json& object, std::string_view name, const std::optional<std::string>& value);
void Write(engine::Json& object, std::string_view name, bool value);
void Write(engine::Json& object, std::string_view name, std::int32_t value);
void Write(engine::Json& object, std::string_view name, StatusCode value);
void Write(engine::Json& object, std::string_view name,
           const std::optional<engine::DateTime>& value);

}  // namespace API::json_member
