#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace engine {
class Button;
class TextField;
}  // namespace engine

// Small helpers shared by the account screens' UI components. References are set by the scene
// builder; a missing one is a broken scene, reported once and skipped, never a crash.
namespace screens::ui_wiring {

// Adds `listener` to `button`, or logs which reference of `owner` is missing.
void AddClick(engine::Button* button, std::string_view owner, std::string_view field,
              std::function<void()> listener);

// The field's current text, or an empty text (with a warning) when the field is missing.
std::string TextOf(const engine::TextField* field, std::string_view owner,
                   std::string_view fieldName);

// A listener that calls `callback` only when it is present.
std::function<void()> IfPresent(std::function<void()> callback);

// Empties a field when it is there.
void Clear(engine::TextField* field);

}  // namespace screens::ui_wiring
