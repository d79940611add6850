#pragma once

#include <optional>
#include <string>
#include <string_view>

// The maker's pages outside the game. Their addresses are settings (the data asset
// "settings/links"), so a campaign can move them without a new build.
namespace screens::outside_pages {

inline constexpr const char* kLinksAsset = "settings/links";
inline constexpr const char* kFacebook = "facebook";
inline constexpr const char* kInstagram = "instagram";
inline constexpr const char* kYoutube = "youtube";
inline constexpr const char* kLinkedin = "linkedin";

// The address under `key`, or nothing (with an error line) when the asset or the key is
// missing or not a text.
std::optional<std::string> Address(std::string_view key);

inline constexpr const char* kCannotOpen = "NÃO FOI POSSÍVEL ABRIR O NAVEGADOR.";

// The notice for a page that could not be opened: it names the address to type by hand.
std::string CannotOpenMessage(std::string_view address);

// Opens the page under `key` in the player's browser; false (logged) when that fails at once.
// A page that does not open, at once or when the browser helper gives up, is logged with its
// address and shown to the player in the notification modal.
bool Open(std::string_view key);

}  // namespace screens::outside_pages
