#pragma once

#include <optional>
#include <string>

// The terms page, whose address is a setting of the data asset "settings/links" (key "terms"),
// so that the maker can move the page without a new build.
namespace screens::terms_page {

inline constexpr const char* kLinksAsset = "settings/links";
inline constexpr const char* kTermsKey = "terms";

// The configured address, or none (with a log line) when the asset or its key is missing.
std::optional<std::string> Url();

// Opens the page in the player's browser; false when there is no address or it was refused.
bool Open();

}  // namespace screens::terms_page
