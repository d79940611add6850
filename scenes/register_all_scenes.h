#pragma once

namespace engine {
class SceneManager;
}

namespace scenes {

// Registers the builder of every authored scene under its scene name.
void register_all_scenes(engine::SceneManager& scenes);

}  // namespace scenes
