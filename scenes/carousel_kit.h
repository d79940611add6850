#pragma once

#include <string>

#include "engine/core/vec2.h"

namespace engine {
class RectTransform;
class SceneObject;
}  // namespace engine

namespace shell {
class Swipe;
}

// The paged carousel as the screens author it: a clipped horizontal scroll view without
// inertia (the snap does the settling), a row of 1080-unit pages and the carousel on top.
namespace scenes::carousel_kit {

struct Carousel {
  engine::RectTransform* view = nullptr;   // the clipped window, carrying the Swipe
  engine::RectTransform* pages = nullptr;  // the row the pages go into
  shell::Swipe* swipe = nullptr;
};

// A carousel of `pages` pages filling `parent`; place it through `view`'s offsets.
Carousel make_carousel(engine::SceneObject& parent, std::string name, int pages);

// A page of the carousel, as the last child of its row.
engine::RectTransform& add_page(const Carousel& carousel, std::string name);

// Dots under a carousel (room for `most` pages), the current page's lit; `position` places
// the row's bottom centre above the parent's bottom edge.
void make_page_dots(engine::SceneObject& parent, shell::Swipe& swipe, engine::Vec2 position,
                    int most);

}  // namespace scenes::carousel_kit
