#include "screens/main_menu/outside_pages.h"

#include "engine/log/log.h"
#include "engine/platform/platform.h"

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

bool Open(std::string_view key) {
  auto address = Address(key);
  if (!address) return false;
  // The opener checks the address itself and logs why it refuses one.
  if (!engine::Platform::current().urls().open(*address)) {
    engine::log::warning("The outside page \"" + std::string(key) + "\" could not be opened");
    return false;
  }
  return true;
}

}  // namespace screens::outside_pages
