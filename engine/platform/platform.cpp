#include "engine/platform/platform.h"

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "engine/log/log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Live platforms, oldest first; the last one is current.
std::vector<Platform*>& live_platforms() {
  static std::vector<Platform*> platforms;
  return platforms;
}

fs::path in_data_dir(const fs::path& data_dir, const char* name) {
  return data_dir.empty() ? fs::path() : data_dir / name;
}

}  // namespace

Platform::Platform(PlatformConfig config) : Platform(std::move(config), true) {}

Platform::Platform(PlatformConfig config, bool registered)
    : config_(std::move(config)),
      registered_(registered),
      // Opened on a worker: the first frame does not wait for the file, and the first use
      // (seconds later, or a frame later at the earliest) waits only for what is left.
      settings_(in_data_dir(config_.data_dir, "settings.db"),
                StoredSettings::Opening::InBackground),
      secrets_(in_data_dir(config_.data_dir, "secrets")),
      resources_(config_.asset_roots),
      app_(config_.development),
      pictures_(config_.pictures_dir.empty() ? std::nullopt
                                             : std::optional<fs::path>(config_.pictures_dir)),
      gallery_(pictures_) {
  auto activity = std::make_shared<PluginActivity>();
  activity->pictures = &pictures_;
  activity->resources = &resources_;
  plugins_.set_static_field(PluginBridge::kPlayerClass, PluginBridge::kCurrentActivity,
                            std::shared_ptr<const PluginActivity>(activity));
  if (!registered_) return;
  if (!live_platforms().empty()) {
    log::error("Platform: a second platform was created while one is live; the newest is current");
  }
  live_platforms().push_back(this);
}

Platform::~Platform() {
  if (!registered_) return;
  auto& platforms = live_platforms();
  platforms.erase(std::remove(platforms.begin(), platforms.end(), this), platforms.end());
}

bool Platform::exists() {
  return !live_platforms().empty();
}

Platform& Platform::current() {
  if (!live_platforms().empty()) return *live_platforms().back();
  static std::unique_ptr<Platform> stand_in;
  if (!stand_in) {
    log::error("Platform: used with no live platform; settings are kept in memory only");
    stand_in.reset(new Platform(PlatformConfig{}, false));
  }
  return *stand_in;
}

}  // namespace engine
