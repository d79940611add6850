/*
 * Keeps cards on a flat table, lets pointer input move and turn them, and hands their poses to the
 * virtual camera. Input methods turn a frame pixel into table metres with to_table, pick a card
 * with topmost_at and change cards_; stage then reads the same cards_ to set one pose per card.
 * Public methods that touch cards_ take mutex_ themselves, while topmost_at and raise expect it to
 * be held, because a std::mutex must not be locked twice by one thread.
 */
#include "games/cafe/cafe_table.h"

#include <cmath>
#include <cstdint>
#include <numbers>

#include "engine/ar/camera_intrinsics.h"
#include "engine/ar/image_pose.h"
#include "engine/ar/virtual_camera.h"
#include "engine/core/quat.h"

CafeTable::CafeTable(std::vector<Card> cards, float distance, int width, int height)
    : cards_(std::move(cards)),
      distance_(distance),
      width_(width),
      height_(height),
      focal_(engine::CameraIntrinsics::for_frame(width, height).fx) {}

// Pinhole projection with the frame's middle under the lens. With a focal length of 600 and a
// distance of 0.25, a point 0.05 m to the right lands 0.05 * 600 / 0.25 = 120 pixels right of the
// middle, at x = 360 in a 480-wide frame.
engine::Vec2 CafeTable::to_frame(engine::Vec2 p) const {
  return {p.x * focal_ / distance_ + 0.5f * static_cast<float>(width_),
          p.y * focal_ / distance_ + 0.5f * static_cast<float>(height_)};
}

engine::Vec2 CafeTable::to_table(engine::Vec2 px) const {
  return {(px.x - 0.5f * static_cast<float>(width_)) * distance_ / focal_,
          (px.y - 0.5f * static_cast<float>(height_)) * distance_ / focal_};
}

std::optional<std::size_t> CafeTable::topmost_at(engine::Vec2 p) const {
  // Runs from the top card down; the test comes before the decrement, so the unsigned index ends
  // at 0 and an empty table skips the loop.
  for (std::size_t i = cards_.size(); i-- > 0;) {
    const Card& c = cards_[i];
    // Turning the point back by the card's spin allows a plain rectangle test. A point 0.045 m
    // right of a default card's centre is inside the 0.05 half-width, but with the card spun 90
    // degrees it becomes y = -0.045 and misses the 0.0375 half-height.
    const float a = -c.spin_degrees * std::numbers::pi_v<float> / 180.0f;
    const engine::Vec2 d = p - c.centre;
    const float x = d.x * std::cos(a) - d.y * std::sin(a);
    const float y = d.x * std::sin(a) + d.y * std::cos(a);
    if (std::fabs(x) <= c.width * 0.5f && std::fabs(y) <= c.height * 0.5f) return i;
  }
  return std::nullopt;
}

// Needs a valid index. Cards above the old place move down by one, so indices taken before the
// call are stale and held_ is set to the new last place.
void CafeTable::raise(std::size_t index) {
  Card card = cards_[index];
  cards_.erase(cards_.begin() + static_cast<std::ptrdiff_t>(index));
  cards_.push_back(std::move(card));
  held_ = cards_.size() - 1;
}

std::optional<std::string> CafeTable::card_at(engine::Vec2 frame_pixel) const {
  std::lock_guard lock(mutex_);
  const auto i = topmost_at(to_table(frame_pixel));
  if (!i) return std::nullopt;
  return cards_[*i].name;
}

std::optional<CafeTable::Card> CafeTable::card(const std::string& name) const {
  std::lock_guard lock(mutex_);
  for (const Card& c : cards_)
    if (c.name == name) return c;
  return std::nullopt;
}

void CafeTable::press(engine::Vec2 frame_pixel) {
  std::lock_guard lock(mutex_);
  const engine::Vec2 p = to_table(frame_pixel);
  held_.reset();
  if (const auto i = topmost_at(p)) {
    // Taken before raise, which changes what *i refers to. Keeping the offset stops the card's
    // centre from jumping to the pointer.
    grab_offset_ = cards_[*i].centre - p;
    raise(*i);
  }
}

void CafeTable::drag_to(engine::Vec2 frame_pixel) {
  std::lock_guard lock(mutex_);
  // The stored index stays right because raise is the only place that reorders cards_, and it
  // renews held_.
  if (held_) cards_[*held_].centre = to_table(frame_pixel) + grab_offset_;
}

void CafeTable::release() {
  std::lock_guard lock(mutex_);
  held_.reset();
}

void CafeTable::wheel_at(engine::Vec2 frame_pixel, float steps) {
  std::lock_guard lock(mutex_);
  if (const auto i = topmost_at(to_table(frame_pixel)))
    cards_[*i].spin_degrees += steps * kDegreesPerWheelStep;
}

void CafeTable::press_secondary(engine::Vec2 frame_pixel) {
  std::lock_guard lock(mutex_);
  turning_.reset();
  if (const auto i = topmost_at(to_table(frame_pixel))) turning_ = cards_[*i].name;
}

void CafeTable::drag_secondary(engine::Vec2 frame_delta) {
  std::lock_guard lock(mutex_);
  if (!turning_) return;
  // Looks the card up by name on each move; 40 pixels to the right add 20 degrees, and vertical
  // movement is ignored.
  for (Card& c : cards_)
    if (c.name == *turning_) c.spin_degrees += frame_delta.x * kDegreesPerDragPixel;
}

void CafeTable::release_secondary() {
  std::lock_guard lock(mutex_);
  turning_.reset();
}

void CafeTable::stage(engine::VirtualCamera& camera) {
  std::lock_guard lock(mutex_);
  // The picture depends only on the fixed frame size, so it is built once, on the first call.
  if (!backdrop_set_) {
    camera.set_background(WoodPicture(width_, height_));
    backdrop_set_ = true;
  }
  // Lying flat on the table and facing the lens: only the turn on the table changes.
  for (const Card& c : cards_)
    camera.set_image_pose(c.name, {{c.centre.x, c.centre.y, distance_},
                                   engine::Quat::axis_angle({0, 0, 1}, c.spin_degrees)});
}

engine::CameraFrame CafeTable::WoodPicture(int width, int height) {
  engine::CameraFrame frame;
  frame.width = width;
  frame.height = height;
  frame.format = engine::PixelFormat::Bgr8;
  frame.pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3);
  // Planks across the frame, each with its own tone, grain that waves along it and the seams
  // between planks; smooth enough that no corner of it looks like a card's.
  const float plank = static_cast<float>(height) / 5.0f;
  for (int y = 0; y < height; ++y) {
    // At a height of 640 a plank is 128 rows, so row 130 is board 1 with in_board = 2 / 128 =
    // 0.016, which falls in the seam.
    const int board = static_cast<int>(static_cast<float>(y) / plank);
    const float in_board = std::fmod(static_cast<float>(y), plank) / plank;
    const float tone = 0.85f + 0.08f * std::sin(static_cast<float>(board) * 2.3f);
    for (int x = 0; x < width; ++x) {
      const float fx = static_cast<float>(x);
      const float wave = std::sin(fx * 0.013f + static_cast<float>(board) * 1.7f) * 6.0f;
      const float grain = 0.5f + 0.5f * std::sin((static_cast<float>(y) + wave) * 0.55f +
                                                 std::sin(fx * 0.004f) * 3.0f);
      // Grain runs from 0 to 1, so it darkens the plank's tone by at most 12 percent.
      float shade = tone * (0.88f + 0.12f * grain);
      if (in_board < 0.03f || in_board > 0.97f) shade *= 0.55f;  // the seam
      const auto channel = [shade](float base) {
        return static_cast<std::uint8_t>(std::lround(std::fmin(255.0f, base * shade)));
      };
      std::uint8_t* px = &frame.pixels[(static_cast<std::size_t>(y) * width + x) * 3];
      px[0] = channel(52);   // blue
      px[1] = channel(96);   // green
      px[2] = channel(150);  // red
    }
  }
  return frame;
}
