#pragma once

#include <vector>

#include "engine/core/color.h"
#include "engine/core/component.h"

namespace engine {
class Image;
}

namespace scenes {

// The loading modal's spinning arc: a ring of overlapping dots whose bright head goes round
// once per second of unscaled time (so a paused game still shows it working), trailing a tail
// that fades into a faint track.
class LoadingSpinner : public engine::Component {
 public:
  static constexpr double kTurnSeconds = 1.0;
  static constexpr int kDotCount = 40;
  static constexpr float kArcDegrees = 270;
  static constexpr float kTrackAlpha = 0.14f;

  // `background` is what the spinner sits on: the tail blends into it with opaque colours, so
  // the overlapping dots never show darker beads where they cross.
  LoadingSpinner(float diameter, float thickness, engine::Color color, engine::Color background)
      : diameter_(diameter), thickness_(thickness), color_(color), background_(background) {}

  // The angle of the head, degrees counter-clockwise from the right; it turns clockwise.
  float head_degrees() const { return head_degrees_; }

 protected:
  void on_wake() override;
  void on_update() override;

 private:
  void paint();

  float diameter_;
  float thickness_;
  engine::Color color_;
  engine::Color background_;
  double started_ = 0;
  float head_degrees_ = 90;
  std::vector<engine::Image*> dots_;
};

}  // namespace scenes
