/*
 * Turns a head direction and a walked distance into camera-space poses for pictures hung around
 * the player. Gestures change view_ under mutex_, while stage() takes one locked copy and computes
 * the whole frame from it, so a gesture arriving midway cannot mix two views. Room axes are x
 * right, y down and z towards yaw 0, with the origin at eye level in the middle. The hangings and
 * frame size do not change after construction and are read without the lock.
 */
#include "engine/ar/virtual_room.h"

#include <algorithm>
#include <cmath>

#include "engine/ar/camera_frame.h"
#include "engine/ar/virtual_camera.h"
#include "engine/log/log.h"

namespace engine {
namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kEyeToFloor = 1.5f;    // metres
constexpr float kEyeToCeiling = 1.1f;  // metres
constexpr float kClosest = 0.45f;      // metres between the eye and a wall, walking in

float radians(float degrees) {
  return degrees * kPi / 180.0f;
}

// Maps camera axes to room axes, pitch first and then yaw, so turning the head never rolls the
// horizon.
Quat camera_rotation(const VirtualRoom::View& v) {
  return Quat::axis_angle({0, 1, 0}, v.yaw_degrees) * Quat::axis_angle({1, 0, 0}, v.pitch_degrees);
}

// The conjugate undoes the rotation only for a unit quaternion.
Vec3 conjugate_rotate(const Quat& q, Vec3 v) {
  return Quat{-q.x, -q.y, -q.z, q.w}.rotate(v);
}

struct Bgr {
  std::uint8_t b, g, r;
};

// Walls, floor and ceiling in flat tones with the room's corners as darker lines: no texture,
// so the tracker's corners come from the pictures alone.
CameraFrame room_backdrop(const VirtualRoom::View& v, int width, int height) {
  CameraFrame frame;
  frame.width = width;
  frame.height = height;
  frame.pixels.resize(static_cast<std::size_t>(width) * height * 3);
  const CameraIntrinsics k = CameraIntrinsics::for_frame(width, height);
  const Bgr wall{0xC8, 0xDC, 0xE8}, floor{0x50, 0x6A, 0x8A}, ceiling{0xF0, 0xF4, 0xF6},
      edge{0x90, 0xA4, 0xB4};
  // Both angles take the wall as 2 m away: about 36.9 degrees down to the floor and 28.8 up to the
  // ceiling.
  const float floorAngle = std::atan2(kEyeToFloor, 2.0f);
  const float ceilingAngle = std::atan2(kEyeToCeiling, 2.0f);
  std::vector<bool> cornerColumn(static_cast<std::size_t>(width), false);
  for (int c = 0; c < 4; ++c) {
    // Wraps the corner's direction to within 180 degrees either way: at yaw 350, the corner at 45
    // gives -305, which becomes 55.
    float rel = std::remainder(45.0f + 90.0f * static_cast<float>(c) - v.yaw_degrees, 360.0f);
    // The tangent runs away near 90 degrees, and corners behind the viewer would otherwise project
    // into the picture.
    if (std::fabs(rel) >= 80.0f) continue;
    const int x = static_cast<int>(std::lround(k.cx + k.fx * std::tan(radians(rel))));
    for (int dx = -1; dx <= 1; ++dx)
      if (x + dx >= 0 && x + dx < width) cornerColumn[static_cast<std::size_t>(x + dx)] = true;
  }
  for (int y = 0; y < height; ++y) {
    // Angle of this row below the horizon.
    const float below = std::atan2(static_cast<float>(y) - k.cy, k.fy) - radians(v.pitch_degrees);
    // At pitch 20 the middle row lies at -20 degrees and is wall; at pitch 40 it passes -28.8 and
    // becomes ceiling.
    const Bgr tone = below > floorAngle ? floor : (below < -ceilingAngle ? ceiling : wall);
    std::uint8_t* row = frame.pixels.data() + static_cast<std::size_t>(y) * width * 3;
    for (int x = 0; x < width; ++x) {
      // Compares red and green only, so the wall must differ from the floor and ceiling in one of
      // them.
      const bool onWall = tone.r == wall.r && tone.g == wall.g;
      const Bgr px = onWall && cornerColumn[static_cast<std::size_t>(x)] ? edge : tone;
      row[3 * x] = px.b;
      row[3 * x + 1] = px.g;
      row[3 * x + 2] = px.r;
    }
  }
  return frame;
}

}  // namespace

VirtualRoom::VirtualRoom(std::vector<Hanging> hangings, int width, int height)
    : hangings_(std::move(hangings)), width_(std::max(16, width)), height_(std::max(16, height)) {}

VirtualRoom::View VirtualRoom::view() const {
  std::lock_guard lock(mutex_);
  return view_;
}

void VirtualRoom::set_view(View view) {
  std::lock_guard lock(mutex_);
  view.pitch_degrees = std::clamp(view.pitch_degrees, -kMaxPitch, kMaxPitch);
  view.walked = std::max(0.0f, view.walked);
  view_ = view;
}

bool VirtualRoom::face(const std::string& name) {
  for (const auto& h : hangings_) {
    if (h.name != name) continue;
    // Height is positive downwards, hence the minus: 0.5 m below eye level at 2 m gives a pitch of
    // about -14 degrees. set_view() takes the lock itself, so it must not be held here.
    set_view({h.yaw_degrees, -std::atan2(h.height, h.distance) * 180.0f / kPi, 0.0f});
    return true;
  }
  log::warning("virtual room: no picture \"" + name + "\" hangs in the room");
  return false;
}

void VirtualRoom::look(Vec2 drag) {
  std::lock_guard lock(mutex_);
  // The scene follows the hand, as if the player pulled the room around.
  view_.yaw_degrees = std::remainder(view_.yaw_degrees - drag.x * kDegreesPerUnit, 360.0f);
  view_.pitch_degrees =
      std::clamp(view_.pitch_degrees - drag.y * kDegreesPerUnit, -kMaxPitch, kMaxPitch);
}

// Reads view_ without locking, so the caller must hold mutex_; locking again here would deadlock.
// With no hangings the answer is 2 m.
float VirtualRoom::nearest_distance() const {
  // Distance to the wall straight ahead: the hanging nearest in direction stands for it.
  float best = 2.0f;
  float bestAngle = 360.0f;
  for (const auto& h : hangings_) {
    const float a = std::fabs(std::remainder(h.yaw_degrees - view_.yaw_degrees, 360.0f));
    if (a < bestAngle) {
      bestAngle = a;
      best = h.distance;
    }
  }
  return best;
}

void VirtualRoom::zoom(float steps) {
  std::lock_guard lock(mutex_);
  // A wall 2 m away allows 1.55 m, so the seventh step of 0.25 stops short. The zero floor keeps
  // the clamp range valid for closer hangings.
  const float limit = std::max(0.0f, nearest_distance() - kClosest);
  view_.walked = std::clamp(view_.walked + steps * kMetresPerStep, 0.0f, limit);
}

void VirtualRoom::stage(VirtualCamera& camera) {
  const View v = view();
  const Quat rc = camera_rotation(v);
  // Walking follows the level direction of the view, not the pitch.
  const float yaw = radians(v.yaw_degrees);
  const Vec3 eye{std::sin(yaw) * v.walked, 0.0f, std::cos(yaw) * v.walked};
  camera.set_background(room_backdrop(v, camera.width(), camera.height()));
  for (const auto& h : hangings_) {
    const float a = radians(h.yaw_degrees);
    const Vec3 centre{std::sin(a) * h.distance, h.height, std::cos(a) * h.distance};
    const Quat facing = Quat::axis_angle({0, 1, 0}, h.yaw_degrees);
    // Facing a picture 2 m away after walking 0.5 m towards it gives a z of 1.5 at level pitch.
    const Vec3 rel = conjugate_rotate(rc, centre - eye);
    if (rel.z < 0.05f) {
      camera.hide(h.name);
      continue;
    }
    const Quat inverse{-rc.x, -rc.y, -rc.z, rc.w};
    // Placing also shows the image and raises it, so hangings later in the list are drawn over
    // earlier ones.
    camera.set_image_pose(h.name, {rel, (inverse * facing).normalized()});
  }
}

}  // namespace engine
