#pragma once

#include "engine/core/component.h"

namespace scenes {

// Keeps its rectangle the largest of a given width-to-height ratio that fits its parent,
// centred: a locked print's card takes the same shape and size the print itself would.
class AspectFit : public engine::Component {
 public:
  explicit AspectFit(float aspect) : aspect(aspect) {}
  float aspect;

 protected:
  void on_late_update() override;
};

}  // namespace scenes
