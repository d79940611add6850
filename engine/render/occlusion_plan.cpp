/*
 * Keeps one layer per opaque fill, each merged with the layer before it, so a lookup returns
 * ready-made spans. Those pointers lead into layers_, which a later add may move.
 */
#include "engine/render/occlusion_plan.h"

namespace engine {

void OcclusionPlan::add(std::size_t index, const RowSpans& solid) {
  if (solid.rows.empty()) return;
  if (count_ == layers_.size()) layers_.emplace_back();
  Layer& layer = layers_[count_];
  layer.index = index;
  if (count_ == 0) {
    layer.hidden = solid;
  } else {
    layer.hidden = layers_[count_ - 1].hidden;
    layer.hidden.merge(solid);
  }
  ++count_;
}

const RowSpans* OcclusionPlan::hidden_from(std::size_t index) const {
  // The layer of the nearest fill after `index` holds every fill after it.
  for (std::size_t k = count_; k-- > 0;)
    if (layers_[k].index > index) return &layers_[k].hidden;
  return nullptr;
}

// With fills at draws 9 and 5, covered_from(5) gives layer 5, while hidden_from(5) gives layer 9.
const RowSpans* OcclusionPlan::covered_from(std::size_t index) const {
  for (std::size_t k = count_; k-- > 0;)
    if (layers_[k].index >= index) return &layers_[k].hidden;
  return nullptr;
}

}  // namespace engine
