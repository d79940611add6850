/*
 * Decodes a reward's picture or clip on request and remembers it only through a weak pointer. A
 * call returns the object still in use, if there is one; otherwise it locates and loads the file,
 * falling back to an empty object named after it.
 */
#include "rewards/reward_asset.h"

#include "engine/log/log.h"
#include "engine/media/load_texture.h"
#include "engine/platform/platform.h"

namespace {
std::optional<std::filesystem::path> locate(const std::string& path) {
  // Without a platform there is nowhere to look, so this fails without logging.
  if (!engine::Platform::exists()) return std::nullopt;
  auto file = engine::Platform::current().resources().resolve(path);
  if (!file) engine::log::error("reward file '" + path + "' was not found among the assets");
  return file;
}

std::string stem(const std::string& path) {
  return std::filesystem::path(path).stem().string();
}
}  // namespace

std::shared_ptr<const engine::Texture> RewardAsset::texture() const {
  if (auto alive = texture_.lock()) return alive;
  std::shared_ptr<const engine::Texture> loaded;
  if (auto file = locate(path_)) loaded = engine::load_texture(*file);
  if (!loaded) {
    auto placeholder = std::make_shared<engine::Texture>();
    placeholder->name = stem(path_);
    loaded = placeholder;
  }
  // A placeholder is remembered as well, so the file is not tried again while someone holds it.
  texture_ = loaded;
  return loaded;
}

std::shared_ptr<engine::VideoClip> RewardAsset::video() const {
  if (auto alive = video_.lock()) return alive;
  std::shared_ptr<engine::VideoClip> loaded;
  if (auto file = locate(path_)) loaded = engine::VideoClip::load(*file);
  if (!loaded) loaded = engine::VideoClip::from_memory({}, stem(path_));
  video_ = loaded;
  return loaded;
}
