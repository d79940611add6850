#include "engine/space/flat_piece.h"

#include "engine/core/scene_object.h"
#include "engine/render/font_cache.h"

namespace engine {

namespace {
// Big enough to stay sharp on a piece that fills a phone's width, small enough to render fast.
constexpr int kCaptionPixels = 96;
}  // namespace

Material& FlatPiece::material() {
  if (!owned_) {
    sharedMaterial = std::make_shared<Material>(*sharedMaterial);
    owned_ = true;
  }
  return *sharedMaterial;
}

std::array<Vec3, 4> FlatPiece::world_corners() const {
  const float hx = width * 0.5f, hy = height * 0.5f;
  const SceneObject& o = object();
  return {o.local_to_world({-hx, -hy, 0}), o.local_to_world({hx, -hy, 0}),
          o.local_to_world({hx, hy, 0}), o.local_to_world({-hx, hy, 0})};
}

const CoverageMask* FlatPiece::caption_mask(FontCache& fonts) const {
  if (caption.empty()) return nullptr;
  if (rendered_caption_ != caption) {
    rendered_caption_ = caption;
    if (!fonts.render_line(caption, kCaptionPixels, captionBold, caption_mask_)) caption_mask_ = {};
  }
  return caption_mask_.width > 0 ? &caption_mask_ : nullptr;
}

}  // namespace engine
