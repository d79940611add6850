#pragma once

#include "engine/core/component.h"

namespace engine {

// Overrides the sizes a layout group or size fitter reads for its object. Negative: unset.
class LayoutElement : public Component {
 public:
  float preferred_width = -1;
  float preferred_height = -1;
  float min_width = -1;
  float min_height = -1;
  float flexible_height = -1;
  bool ignore_layout = false;
};

}  // namespace engine
