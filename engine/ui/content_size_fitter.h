#pragma once

#include "engine/core/component.h"

namespace engine {

// Resizes its object to the preferred (or minimum) size of what it holds: a label's text or
// a layout group's children.
class ContentSizeFitter : public Component {
 public:
  enum class Fit { Unconstrained, MinSize, PreferredSize };
  Fit horizontal_fit = Fit::Unconstrained;
  Fit vertical_fit = Fit::Unconstrained;
};

}  // namespace engine
