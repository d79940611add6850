#pragma once

#include <memory>
#include <string>

#include "engine/media/texture.h"
#include "engine/media/video_clip.h"

// A catalogue entry that names a picture or clip file and decodes it on first use. Nothing
// keeps the decoded pixels but their users, so a screen change lets them go.
class RewardAsset {
 public:
  RewardAsset() = default;
  explicit RewardAsset(std::string path) : path_(std::move(path)) {}

  const std::string& path() const { return path_; }
  // The decoded picture; an empty texture (logged) when the file is missing or broken.
  std::shared_ptr<const engine::Texture> texture() const;
  // The decoded clip; an empty clip (logged) when the file is missing or broken.
  std::shared_ptr<engine::VideoClip> video() const;

 private:
  std::string path_;
  mutable std::weak_ptr<const engine::Texture> texture_;
  mutable std::weak_ptr<engine::VideoClip> video_;
};
