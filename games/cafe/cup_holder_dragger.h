#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/vec2.h"
#include "engine/core/vec3.h"
#include "engine/ui/pointer_handler.h"

namespace engine {
class FlatPiece;
class SpaceView;
}  // namespace engine

// Lets the player drag the cup holders' bodies across the view with the mouse: the body under
// the press follows the pointer in its own plane, facing the camera. Put it on the SpaceView's
// object, which then takes touches.
class CupHolderDragger : public engine::Component, public engine::PointerHandler {
 public:
  std::vector<engine::FlatPiece*> bodies;

  bool takes_drags() const override { return true; }
  void on_begin_drag(const engine::PointerEvent& event) override;
  void on_drag(const engine::PointerEvent& event) override;
  void on_end_drag(const engine::PointerEvent& event) override;

  engine::FlatPiece* held() const { return held_; }

 protected:
  void on_wake() override;

 private:
  // Where the line of sight through a canvas point meets the plane z = depth.
  engine::Vec3 on_plane(engine::Vec2 canvas_point, float depth) const;

  engine::SpaceView* view_ = nullptr;
  engine::FlatPiece* held_ = nullptr;
  engine::Vec3 offset_;
};
