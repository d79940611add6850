#pragma once

#include "engine/core/component.h"

namespace engine {
class Image;
}

namespace scenes {

// The loading modal's spinning arc: turns clockwise once per second of unscaled time, so a
// paused game still shows that it is working.
class LoadingSpinner : public engine::Component {
 public:
  static constexpr double kTurnSeconds = 1.0;

  explicit LoadingSpinner(engine::Image* arc) : arc_(arc) {}

  // Degrees counter-clockwise from the right where the arc starts now.
  float start_degrees() const;

 protected:
  void on_wake() override;
  void on_update() override;

 private:
  engine::Image* arc_;
  double started_ = 0;
};

}  // namespace scenes
