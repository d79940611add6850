#pragma once

#include <string>

#include "engine/core/vec2.h"

namespace engine {
class Image;
class SceneObject;
}  // namespace engine

class GifUI;

// Parts shared by the reward modal and the collection screens.
namespace scenes {

// A clip player of `size` (raw image, video player and GifUI on one object) centred in
// `parent`.
GifUI& make_gif(engine::SceneObject& parent, std::string name, engine::Vec2 size);

// A picture image of `size` centred in `parent` that lets touches through.
engine::Image& make_picture(engine::SceneObject& parent, std::string name, engine::Vec2 size,
                            float radius = 0);

}  // namespace scenes
