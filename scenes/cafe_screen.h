#pragma once

#include <memory>

#include "engine/ar/reference_image_library.h"

namespace engine {
class Scene;
}
class CafeTable;

namespace scenes {

// The café game "Game_Cafe": the camera picture full screen with a word-line piece over each
// recognised card, a top bar with the close button and a hint.
void build_cafe_screen(engine::Scene& scene);

// The three café cards, as the tracker's reference library.
engine::ReferenceImageLibrary cafe_card_library();
// The virtual table with the cards scattered on it, turned a little, as a game starts.
std::shared_ptr<CafeTable> make_cafe_table();

}  // namespace scenes
