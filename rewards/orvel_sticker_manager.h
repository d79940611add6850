#pragma once

#include <functional>
#include <optional>
#include <string>

// The game's side of the sticker and wallpaper plug-in, reached through the platform's plug-in
// bridge by class and method name. A new bridge object is made on every call.
class OrvelStickerManager {
 public:
  static constexpr const char* kStickerManagerClass =
      "orvel.plugin.vostra.whatsappstickers.OrvelStickerManager";
  static constexpr const char* kWallpaperManagerClass =
      "orvel.plugin.vostra.whatsappstickers.OrvelWallpaperManager";

  // The plug-in's answer to "share" (the running application, then `json`), or nothing when
  // the bridge could not reach the application or the plug-in (logged).
  static std::optional<bool> ShareStickerPack(const std::string& json);
  // The same call on the bridge's worker: the export writes files, which must not stall a
  // frame. `done` runs once on the main thread with the answer (nothing after a bridge error).
  static void ShareStickerPack(const std::string& json,
                               std::function<void(std::optional<bool>)> done);

 private:
  // The plug-in's "setWallpaper" with an image as Base64; nothing in the game calls it.
  static std::optional<bool> SetWallpaper(const std::string& base64);
  static std::optional<bool> Call(const char* pluginClass, const char* method,
                                  const std::string& text);
};
