#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/json/json.h"

namespace engine {

// A sticker-pack description as the game ships it (JSON):
//
//   {"identifier": "rota_cafe_totem", "name": "...", "publisher": "...",
//    "tray_image_file": "rewards/tray/totem.png",
//    "stickers": [{"image_file": "rewards/stickers/sticker_00.png", "emojis": ["☕"]}, ...]}
//
// Files are resource paths of the game (PNG or WebP stickers, a PNG tray icon); an exported
// pack's own contents.json uses the same form with file names inside its folder.
struct StickerPack {
  struct Sticker {
    std::string image_file;
    std::vector<std::string> emojis;
  };
  std::string identifier;
  std::string name;
  std::string publisher;
  std::string tray_image_file;
  std::vector<Sticker> stickers;

  // Nothing, with `error` set, when the text is not JSON of this form.
  static std::optional<StickerPack> Parse(std::string_view json, std::string* error);
  Json ToJson() const;
};

}  // namespace engine
