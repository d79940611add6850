#pragma once

#include <memory>

#include "engine/core/component.h"
#include "engine/media/sprite.h"
#include "rewards/digital_print_view_parameters.h"

namespace engine {
class Image;
class SceneObject;
}  // namespace engine

// One page of the prints carousel: the print when unlocked, the locked state otherwise.
class DigitalPrintView : public engine::Component {
 public:
  engine::SceneObject* digitalPrintObject = nullptr;
  engine::SceneObject* lockedObject = nullptr;
  engine::Image* digitalPrintImage = nullptr;

  void Initialize(const DigitalPrintView_Parameters& parameters);
  static engine::Sprite ConvertToSprite(std::shared_ptr<const engine::Texture> texture);
};
