#pragma once

#include <string>

namespace engine {
class Button;
class CameraFeed;
class SceneObject;
}  // namespace engine

namespace scenes {

// What the camera scenes put over the camera picture, inside the safe content: a thin bar at
// the top with the exit button and the title, and a hint in a pill near the bottom, both on a
// translucent night tone so they read over any picture. When the feed's camera cannot be
// opened, a notice in the middle says so instead of the hint. Returns the exit button.
engine::Button& make_camera_overlay(engine::SceneObject& content, engine::CameraFeed& feed,
                                    std::string title, std::string hint, float hintHeight);

}  // namespace scenes
