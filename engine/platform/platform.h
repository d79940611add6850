#pragma once

#include "engine/platform/app_info.h"
#include "engine/platform/gallery.h"
#include "engine/platform/pictures_folder.h"
#include "engine/platform/platform_config.h"
#include "engine/platform/plugin_bridge.h"
#include "engine/platform/resources.h"
#include "engine/platform/screen.h"
#include "engine/platform/secret_store.h"
#include "engine/platform/stored_settings.h"
#include "engine/platform/url_opener.h"

namespace engine {

// The platform services of one run: stored settings (data_dir/settings.db), secrets
// (data_dir/secrets), resources, the screen, the application's facts, URL opening, the
// pictures folder with the gallery that saves into it, and the bridge to plug-ins.
//
// While a Platform lives it is reachable as `Platform::current()`. Only one should live at a time;
// when a second is made anyway (an error is logged) the newest is current until it is destroyed,
// and then the previous one again, so `current()` never refers to a destroyed Platform.
class Platform {
 public:
  // An empty data_dir keeps settings and secrets in memory only.
  explicit Platform(PlatformConfig config);
  ~Platform();
  Platform(const Platform&) = delete;
  Platform& operator=(const Platform&) = delete;

  // With no live Platform this logs an error and returns a stand-in that keeps everything in
  // memory, so a misordered start-up degrades instead of crashing.
  static Platform& current();
  static bool exists();

  // Once per frame: collects finished helper processes and hands back finished saves.
  void update() {
    urls_.poll();
    gallery_.poll();
    plugins_.poll();
  }

  StoredSettings& settings() { return settings_; }
  SecretStore& secrets() { return secrets_; }
  Resources& resources() { return resources_; }
  Screen& screen() { return screen_; }
  AppInfo& app() { return app_; }
  UrlOpener& urls() { return urls_; }
  PicturesFolder& pictures() { return pictures_; }
  Gallery& gallery() { return gallery_; }
  PluginBridge& plugins() { return plugins_; }
  const PlatformConfig& config() const { return config_; }

 private:
  Platform(PlatformConfig config, bool registered);

  PlatformConfig config_;
  bool registered_;
  StoredSettings settings_;
  SecretStore secrets_;
  Resources resources_;
  Screen screen_;
  AppInfo app_;
  UrlOpener urls_;
  PicturesFolder pictures_;
  PluginBridge plugins_;
  Gallery gallery_;  // last: its worker stops before the folder it writes into goes
};

}  // namespace engine
