/*
 * Registers one factory for each of two plug-in classes, and each factory builds a new object when
 * it is called. The keys are constants of OrvelStickerManager, so both sides share one spelling of
 * the names.
 */
#include "app/desktop_plugins.h"

#include <memory>

#include "engine/platform/plugin_bridge.h"
#include "engine/plugins/desktop_sticker_plugin.h"
#include "engine/plugins/desktop_wallpaper_plugin.h"
#include "rewards/orvel_sticker_manager.h"

namespace app {

void RegisterDesktopPlugins(engine::PluginBridge& bridge) {
  bridge.register_class(OrvelStickerManager::kStickerManagerClass, [] {
    return std::make_unique<engine::DesktopStickerPlugin>("Morvain Stickers");
  });
  bridge.register_class(OrvelStickerManager::kWallpaperManagerClass, [] {
    return std::make_unique<engine::DesktopWallpaperPlugin>("Morvain Wallpapers");
  });
}

}  // namespace app
