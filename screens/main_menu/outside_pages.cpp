#include "screens/main_menu/outside_pages.h"

#include "engine/log/log.h"
#include "engine/platform/platform.h"
#include "engine/platform/url_opener.h"
#include "foundation/data_controller.h"
#include "shell/modal_manager.h"
#include "shell/modal_name.h"
#include "shell/notification.h"

namespace screens::outside_pages {

std::optional<std::string> Address(std::string_view key) {
  auto links = engine::Platform::current().resources().load_json(kLinksAsset);
  if (!links || !links->is_object()) {
    engine::log::error(std::string("The outside pages have no addresses: ") + kLinksAsset +
                       " is missing or not an object");
    return std::nullopt;
  }
  const engine::Json* entry = links->find(key);
  auto address = entry ? entry->as_string() : std::nullopt;
  if (!address || address->empty()) {
    engine::log::error(std::string("The outside page \"") + std::string(key) +
                       "\" has no address in " + kLinksAsset);
    return std::nullopt;
  }
  return address;
}

std::string CannotOpenMessage(std::string_view address) {
  // The player is told where to go by hand: the address without its scheme.
  std::string shown = engine::UrlOpener::loggable(address);
  if (const auto slashes = shown.find("://"); slashes != std::string::npos)
    shown.erase(0, slashes + 3);
  while (!shown.empty() && shown.back() == '/') shown.pop_back();
  return std::string(kCannotOpen) + " ACESSE " + shown + ".";
}

bool Open(std::string_view key) {
  auto address = Address(key);
  if (!address) return false;
  // The opener checks the address itself and logs why it refuses one; a browser that never
  // comes (none installed, no desktop session) is only known when xdg-open ends.
  const std::string name(key);
  const std::string page = *address;
  return engine::Platform::current().urls().open(page, [name, page] {
    engine::log::warning("The outside page \"" + name + "\" (" + engine::UrlOpener::loggable(page) +
                         ") could not be opened; the player is told its address");
    Tavrix::DataController::Add(shell::Notification{CannotOpenMessage(page)});
    shell::ModalManager::OpenModal(shell::ModalName::Modal_Notification, true);
  });
}

}  // namespace screens::outside_pages
