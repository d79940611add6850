#pragma once

#include <string>

#include "engine/platform/plugin_bridge.h"

namespace engine {

// The wallpaper plug-in of the desktop build. Its method "setWallpaper" (the running
// application, then a picture as Base64 text) cannot change a desktop's wallpaper portably,
// so it keeps the picture as <pictures folder>/<folder>/wallpaper.<png|jpg|webp> for the
// player to set, and answers whether that was done.
class DesktopWallpaperPlugin : public PluginObject {
 public:
  explicit DesktopWallpaperPlugin(std::string folder) : folder_(std::move(folder)) {}

  std::optional<PluginValue> call(std::string_view method, const std::vector<PluginValue>& args,
                                  std::string* error) override;

 private:
  std::string folder_;
};

}  // namespace engine
