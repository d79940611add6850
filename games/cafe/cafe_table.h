#pragma once

#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "engine/ar/camera_frame.h"
#include "engine/ar/virtual_scene.h"
#include "engine/core/vec2.h"

// The virtual camera's scene for the café game: a wooden table seen from above with the three
// printed cards lying on it. The player drags a card with the mouse and turns it with the
// wheel or a right-drag; what the camera films is then recognised by the tracker like any webcam
// picture.
class CafeTable : public engine::VirtualScene {
 public:
  struct Card {
    std::string name;     // a picture of the camera's reference library
    engine::Vec2 centre;  // metres on the table from the point under the lens (x right, y down)
    float spin_degrees = 0;
    float width = 0.1f;  // printed size, metres
    float height = 0.075f;
  };

  static constexpr float kDegreesPerWheelStep = 5.0f;
  // A right-drag turns the card under its start by its horizontal distance: to the right turns
  // it the way the wheel's positive steps do.
  static constexpr float kDegreesPerDragPixel = 0.5f;

  explicit CafeTable(std::vector<Card> cards, float distance = 0.25f, int width = 480,
                     int height = 640);

  void press(engine::Vec2 frame_pixel) override;
  void drag_to(engine::Vec2 frame_pixel) override;
  void release() override;
  void wheel_at(engine::Vec2 frame_pixel, float steps) override;
  void press_secondary(engine::Vec2 frame_pixel) override;
  void drag_secondary(engine::Vec2 frame_delta) override;
  void release_secondary() override;
  void stage(engine::VirtualCamera& camera) override;
  int frame_width() const override { return width_; }
  int frame_height() const override { return height_; }

  std::optional<Card> card(const std::string& name) const;
  // The card under a frame pixel, topmost first.
  std::optional<std::string> card_at(engine::Vec2 frame_pixel) const;
  // Where a point of the table shows in the frame.
  engine::Vec2 to_frame(engine::Vec2 table_point) const;
  engine::Vec2 to_table(engine::Vec2 frame_pixel) const;
  float distance() const { return distance_; }

  // The table top: warm wood with its grain, the same in every run.
  static engine::CameraFrame WoodPicture(int width, int height);

 private:
  std::optional<std::size_t> topmost_at(engine::Vec2 table_point) const;
  void raise(std::size_t index);

  mutable std::mutex mutex_;
  std::vector<Card> cards_;  // drawing order, last on top
  float distance_;
  int width_;
  int height_;
  float focal_;
  std::optional<std::size_t> held_;
  engine::Vec2 grab_offset_{};
  // By name: picking up another card reorders the cards while this one turns.
  std::optional<std::string> turning_;
  bool backdrop_set_ = false;
};
