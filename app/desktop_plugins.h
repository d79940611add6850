#pragma once

namespace engine {
class PluginBridge;
}

namespace app {

// The desktop build's plug-ins, registered under the class names the game calls: the sticker
// pack export and the wallpaper plug-in, both writing into the player's pictures folder.
void RegisterDesktopPlugins(engine::PluginBridge& bridge);

}  // namespace app
