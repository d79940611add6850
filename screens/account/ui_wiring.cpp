/*
 * Gives the account screens null-tolerant access to the widgets a scene may have left unset.
 * AddClick and TextOf report a missing reference by owner and field name and carry on, while Clear
 * skips it silently.
 */
#include "screens/account/ui_wiring.h"

#include <utility>

#include "engine/log/log.h"
#include "engine/ui/button.h"
#include "engine/ui/text_field.h"

namespace screens::ui_wiring {

namespace {

void ReportMissing(std::string_view owner, std::string_view field) {
  engine::log::warning(std::string(owner) + ": " + std::string(field) +
                       " is not set in the scene; it is skipped");
}

}  // namespace

void AddClick(engine::Button* button, std::string_view owner, std::string_view field,
              std::function<void()> listener) {
  if (!button) {
    ReportMissing(owner, field);
    return;
  }
  button->add_listener(std::move(listener));
}

std::string TextOf(const engine::TextField* field, std::string_view owner,
                   std::string_view fieldName) {
  if (!field) {
    ReportMissing(owner, fieldName);
    // The caller gets the same empty text as from a blank field; only the warning tells them
    // apart.
    return {};
  }
  return field->text();
}

std::function<void()> IfPresent(std::function<void()> callback) {
  // The listener owns its callback and tests it on each call, because calling an empty
  // std::function throws.
  return [callback = std::move(callback)] {
    if (callback) callback();
  };
}

void Clear(engine::TextField* field) {
  if (field) field->set_text({});
}

}  // namespace screens::ui_wiring
