/*
 * Calls the sticker and wallpaper plug-in classes through the platform's bridge. Both routes first
 * fetch the current activity, because it is passed as the first argument of the plug-in method,
 * and give no value without it. The blocking functions share Call, while the overload with a
 * callback uses the bridge's asynchronous call.
 */
#include "rewards/orvel_sticker_manager.h"

#include "engine/platform/platform.h"
#include "engine/platform/plugin_bridge.h"

std::optional<bool> OrvelStickerManager::ShareStickerPack(const std::string& json) {
  return Call(kStickerManagerClass, "share", json);
}

void OrvelStickerManager::ShareStickerPack(const std::string& json,
                                           std::function<void(std::optional<bool>)> done) {
  engine::PluginBridge& bridge = engine::Platform::current().plugins();
  auto activity = bridge.get_static_field(engine::PluginBridge::kPlayerClass,
                                          engine::PluginBridge::kCurrentActivity, nullptr);
  if (!activity) {
    // Here `done` runs before ShareStickerPack returns, so a caller must have its state ready
    // before making the call.
    if (done) done(std::nullopt);
    return;
  }
  bridge.call_bool_async(kStickerManagerClass, "share", {*activity, engine::PluginValue(json)},
                         std::move(done));
}

std::optional<bool> OrvelStickerManager::SetWallpaper(const std::string& base64) {
  return Call(kWallpaperManagerClass, "setWallpaper", base64);
}

std::optional<bool> OrvelStickerManager::Call(const char* pluginClass, const char* method,
                                              const std::string& text) {
  engine::PluginBridge& bridge = engine::Platform::current().plugins();
  std::string error;
  auto activity = bridge.get_static_field(engine::PluginBridge::kPlayerClass,
                                          engine::PluginBridge::kCurrentActivity, &error);
  // Empty is not the same as false: at this point the plug-in method has not been called.
  if (!activity) return std::nullopt;
  return bridge.call_bool(pluginClass, method, {*activity, engine::PluginValue(text)}, &error);
}
