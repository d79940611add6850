#pragma once

#include <string>

#include "engine/platform/plugin_bridge.h"

namespace engine {

// The sticker plug-in of the desktop build. Its method "share" (the running application, then
// the pack description as text) checks the pack against the messaging app's rules, converts
// PNG stickers to WebP, and writes the pack folder with a .zip of it into
// <pictures folder>/<export folder>/<identifier>/, replacing an older export of the same pack
// in one step. It answers true only when the whole pack was valid and written; nothing is
// written for a pack that breaks a rule.
class DesktopStickerPlugin : public PluginObject {
 public:
  explicit DesktopStickerPlugin(std::string export_folder) : folder_(std::move(export_folder)) {}

  std::optional<PluginValue> call(std::string_view method, const std::vector<PluginValue>& args,
                                  std::string* error) override;

  // The export itself; false with `why` set when the pack was refused or not written.
  bool Export(const PluginActivity& activity, const std::string& json, std::string* why) const;

 private:
  std::string folder_;
};

}  // namespace engine
