#pragma once

namespace engine {
class Scene;
class SceneManager;
}  // namespace engine

namespace scenes {

// A screen that is not in the game yet: its title, a short line saying it comes soon, and a
// way back to the menu.
void build_coming_soon_screen(engine::Scene& scene, const char* title);

// Registers a coming-soon screen for every scene the menu leads to that has no builder yet, so
// each button goes somewhere and a real screen registered earlier is never replaced.
void register_coming_soon_screens(engine::SceneManager& scenes);

}  // namespace scenes
