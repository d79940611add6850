#pragma once

#include <array>
#include <memory>
#include <string>

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/core/vec3.h"
#include "engine/render/coverage_mask.h"
#include "engine/space/material.h"

namespace engine {

class FontCache;

// A flat rectangle in its object's local x-y plane, centred on the object, `width` along x and
// `height` along y (metres, before the object's scale), showing its material and, optionally,
// one line of text laid over it in the same perspective.
class FlatPiece : public Component {
 public:
  float width = 0.1f;
  float height = 0.03f;
  std::shared_ptr<Material> sharedMaterial = std::make_shared<Material>();
  std::string caption;
  Color captionColor = Color::black();
  float captionHeight = 0.6f;  // share of the piece's height the text's line takes
  bool captionBold = true;

  // The piece's own copy of its material, made on first use so that changing it changes no
  // other piece that shared the original.
  Material& material();
  const Material& drawn_material() const { return *sharedMaterial; }
  bool owns_material() const { return owned_; }

  // World corners: top-left, top-right, bottom-right, bottom-left.
  std::array<Vec3, 4> world_corners() const;

  // The caption's coverage, rendered once at a fixed size and reused; null without text.
  const CoverageMask* caption_mask(FontCache& fonts) const;

 private:
  bool owned_ = false;
  mutable CoverageMask caption_mask_;
  mutable std::string rendered_caption_;
};

}  // namespace engine
