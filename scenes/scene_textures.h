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

}  // namespace scenes
