#pragma once

namespace engine {
class Scene;
}

namespace scenes {

// The main menu: greeting, profile, the two game cards, the collection row and the maker's
// pages.
void build_main_menu_screen(engine::Scene& scene);

}  // namespace scenes
