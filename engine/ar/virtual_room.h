#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "engine/ar/virtual_scene.h"
#include "engine/core/quat.h"
#include "engine/core/vec3.h"

namespace engine {

// A room the player stands in, with pictures hung on its walls all around: dragging turns
// the head (yaw and pitch), the wheel walks towards what is in front. Pictures behind the
// player are simply out of the frame; the walls and floor are drawn as a plain backdrop that
// moves with the view so turning is felt.
class VirtualRoom : public VirtualScene {
 public:
  struct Hanging {
    std::string name;     // a picture of the camera's reference library
    float yaw_degrees;    // direction from the middle of the room, 0 = straight ahead, + right
    float distance;       // metres from the middle of the room to the picture's centre
    float height = 0.0f;  // metres below (+) or above (-) eye level
  };
  struct View {
    float yaw_degrees = 0.0f;
    float pitch_degrees = 0.0f;  // + looks up
    float walked = 0.0f;         // metres walked from the middle along the view direction
  };

  explicit VirtualRoom(std::vector<Hanging> hangings, int width = 480, int height = 640);

  void look(Vec2 drag) override;
  void zoom(float steps) override;
  void stage(VirtualCamera& camera) override;
  int frame_width() const override { return width_; }
  int frame_height() const override { return height_; }

  View view() const;
  void set_view(View view);
  // Turns to face a hanging squarely from the middle of the room (a shortcut for tests and the
  // start of a game, never a tracking result).
  bool face(const std::string& name);

  static constexpr float kDegreesPerUnit = 0.12f;  // per canvas unit dragged
  static constexpr float kMetresPerStep = 0.25f;
  static constexpr float kMaxPitch = 40.0f;

 private:
  float nearest_distance() const;

  std::vector<Hanging> hangings_;
  int width_;
  int height_;
  mutable std::mutex mutex_;
  View view_;
};

}  // namespace engine
