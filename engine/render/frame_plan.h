#pragma once

#include <cstddef>
#include <vector>

#include "engine/render/dimming.h"
#include "engine/render/occlusion_plan.h"
#include "engine/render/pixel_view.h"
#include "engine/render/row_spans.h"
#include "engine/render/surface_mapping.h"
#include "engine/ui/ui_tree.h"

namespace engine {

class Image;
class RawImage;

// What each draw of a frame will end up under, worked out from the last draw back before any
// is drawn. Opaque fills after a draw paint over part of it, so those pixels are skipped; a
// backdrop after it (a translucent flat fill over the whole surface) is drawn into its colours
// instead of being blended over the finished surface, and is then not drawn at all.
class FramePlan {
 public:
  void build(const std::vector<UiDrawItem>& items, const SurfaceMapping& map);
  // A plan that hides and dims nothing: every draw is made in full.
  void plain(std::size_t draws);

  bool is_backdrop(std::size_t draw) const { return backdrops_[draw] != 0; }
  const Dimming& dimming(std::size_t draw) const { return dimmings_[draw]; }
  const RowSpans* hidden(std::size_t draw) const { return occlusion_.hidden_from(draw); }
  const RowSpans* covered(std::size_t draw) const { return occlusion_.covered_from(draw); }

  // A flat or gradient fill over all of the surface (a background, a backdrop), or null.
  static const Image* surface_fill(const UiDrawItem& item, const SurfaceMapping& map);

 private:
  // The colour and weight a backdrop blends with.
  static bool backdrop(const UiDrawItem& item, const SurfaceMapping& map, Rgba8& c, unsigned& a);
  // The pixels a flat or gradient fill at full alpha is sure to paint.
  static bool opaque_fill(const UiDrawItem& item, const SurfaceMapping& map, RowSpans& out);
  static bool opaque_stream(const UiDrawItem& item, const RawImage& raw, const SurfaceMapping& map,
                            RowSpans& out);

  OcclusionPlan occlusion_;
  std::vector<Dimming> dimmings_;  // per draw, what the backdrops after it do to its colours
  std::vector<char> backdrops_;
  RowSpans solid_;  // scratch
};

}  // namespace engine
