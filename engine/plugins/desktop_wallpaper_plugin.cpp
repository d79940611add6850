/*
 * Turns Base64 text into a picture file on disk. A wrong method name or wrong arguments give
 * nothing plus an error text, while text that does not decode, bytes that do not load as a picture
 * and a failed write all answer false. The picture is test-loaded before the folder is touched.
 */
#include "engine/plugins/desktop_wallpaper_plugin.h"

#include <cstring>
#include <fstream>

#include "engine/log/log.h"
#include "engine/media/load_texture.h"
#include "engine/platform/base64.h"
#include "engine/platform/pictures_folder.h"
#include "engine/plugins/plugin_arguments.h"

namespace engine {

std::optional<PluginValue> DesktopWallpaperPlugin::call(std::string_view method,
                                                        const std::vector<PluginValue>& args,
                                                        std::string* error) {
  if (method != "setWallpaper") {
    if (error) *error = "no method " + std::string(method);
    return std::nullopt;
  }
  const auto given = activity_and_text(args);
  if (!given) {
    if (error) *error = "setWallpaper takes the activity and the picture as Base64";
    return std::nullopt;
  }
  auto bytes = base64_decode(*given->text);
  if (!bytes) return PluginValue(false);
  const std::vector<std::uint8_t> data(bytes->begin(), bytes->end());
  if (!load_texture_from_memory(data, "wallpaper")) return PluginValue(false);
  // The extension follows the leading bytes: rfind with position 0 matches only at the start.
  // Every other picture that loaded is named jpg.
  const char* ext = bytes->rfind("\x89PNG", 0) == 0 ? "png"
                    : bytes->rfind("RIFF", 0) == 0  ? "webp"
                                                    : "jpg";
  const auto folder = given->activity->pictures->path() / folder_;
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  const auto file = folder / (std::string("wallpaper.") + ext);
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes->data(), static_cast<std::streamsize>(bytes->size()));
  out.flush();
  // One test covers opening, writing and flushing, and also a folder that could not be created,
  // since opening then fails.
  if (!out) {
    log::error("wallpaper not kept: cannot write " + file.string());
    return PluginValue(false);
  }
  return PluginValue(true);
}

}  // namespace engine
