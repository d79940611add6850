#pragma once

#include <cstddef>
#include <vector>

#include "engine/render/row_spans.h"

namespace engine {

// For each draw of a frame, the pixels that opaque fills drawn after it paint over: under a
// modal's panel the dimming backdrop, the panel's own shadow and the screen below need not be
// blended at all. Fills are offered from the last draw back to the first; each draw then asks
// what is hidden from it.
class OcclusionPlan {
 public:
  void clear() { count_ = 0; }
  // Draw `index` paints `solid` opaquely. Indices must fall from one call to the next.
  void add(std::size_t index, const RowSpans& solid);
  // What the draws after `index` paint over; null when nothing.
  const RowSpans* hidden_from(std::size_t index) const;
  // What draw `index` and the draws after it paint over: what lies under them all, such as the
  // folded background, need not be written there.
  const RowSpans* covered_from(std::size_t index) const;

 private:
  struct Layer {
    std::size_t index = 0;  // hidden by the fills from this draw on
    RowSpans hidden;
  };
  std::vector<Layer> layers_;  // indices falling; kept between frames for their storage
  std::size_t count_ = 0;
};

}  // namespace engine
