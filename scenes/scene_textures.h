#pragma once

#include <memory>
#include <string_view>

namespace engine {
struct Texture;
}

namespace scenes {

// A generated picture by resource path ("images/logo.png"); null, with a log line, when it is
// missing or broken, so the caller can fall back to flat shapes.
std::shared_ptr<const engine::Texture> load_image(std::string_view path);

// The night background: a vertical gradient from the top colour to the bottom colour.
std::shared_ptr<const engine::Texture> night_gradient_texture();

}  // namespace scenes
