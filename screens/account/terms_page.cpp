/*
 * Looks the terms address up in the links asset on each call and hands it to the platform's URL
 * opener; nothing is cached between calls.
 */
#include "screens/account/terms_page.h"

#include "engine/json/json.h"
#include "engine/log/log.h"
#include "engine/platform/platform.h"

namespace screens::terms_page {

std::optional<std::string> Url() {
  auto links = engine::Platform::current().resources().load_json(kLinksAsset);
  if (!links || !links->is_object()) {
    engine::log::error("The terms page has no address: settings/links is missing or not an object");
    return std::nullopt;
  }
  const engine::Json* terms = links->find(kTermsKey);
  // A missing key and a value that gives no text both end as an empty optional, so one check
  // covers them and the empty string.
  std::optional<std::string> url = terms ? terms->as_string() : std::nullopt;
  if (!url || url->empty()) {
    engine::log::error("The terms page has no address: settings/links lacks a \"terms\" text");
    return std::nullopt;
  }
  return url;
}

bool Open() {
  auto url = Url();
  // Without an address the && stops here and the opener is not called.
  return url && engine::Platform::current().urls().open(*url);
}

}  // namespace screens::terms_page
