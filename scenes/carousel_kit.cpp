/*
 * Builds a paged carousel out of a clipped window, a scroll view, a row of pages and a Swipe that
 * is handed all of them. make_carousel comes first and fixes the page count; add_page then fills
 * the row, and make_page_dots ties a row of dots to the same Swipe. The returned struct holds
 * plain pointers to objects owned by the scene.
 */
#include "scenes/carousel_kit.h"

#include "engine/core/scene_object.h"
#include "engine/ui/horizontal_layout_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/ui_object.h"
#include "scenes/page_dots.h"
#include "scenes/style.h"
#include "scenes/ui_kit.h"
#include "shell/swipe.h"

namespace scenes::carousel_kit {

Carousel make_carousel(engine::SceneObject& parent, std::string name, int pages) {
  Carousel out;
  out.view = &make_stretched(parent, std::move(name));
  out.view->object().add_component<engine::RectMask>();
  auto& scroll = out.view->object().add_component<engine::ScrollView>();
  // Sideways only, with no glide and no overshoot past the ends, so that only the Swipe moves the
  // row once the finger lifts.
  scroll.vertical = false;
  scroll.inertia = false;
  scroll.movement_type = engine::ScrollView::MovementType::Clamped;
  out.pages = &engine::add_ui_child(out.view->object(), "Pages");
  // Pinned to the window's left edge and stretched to its height. With the pivot on the left too,
  // a wider row grows to the right and page one stays in place.
  out.pages->anchor_min = {0, 0};
  out.pages->anchor_max = {0, 1};
  out.pages->pivot = {0, 0.5f};
  // The width is set from `pages`, not measured: 4 pages of 1080 make 4320. add_page updates
  // neither this nor screensCount, so the number of pages added has to match.
  out.pages->size_delta = {static_cast<float>(pages) * shell::Swipe::kPageWidth, 0};
  auto& row = out.pages->object().add_component<engine::HorizontalLayoutGroup>();
  row.block_alignment = engine::HorizontalAlign::Left;
  row.child_fill_height = true;
  scroll.content = out.pages;
  out.swipe = &out.view->object().add_component<shell::Swipe>();
  out.swipe->screensCount = pages;
  out.swipe->scrollRect = &scroll;
  out.swipe->content = out.pages;
  return out;
}

engine::RectTransform& add_page(const Carousel& carousel, std::string name) {
  engine::RectTransform& page = engine::add_ui_child(carousel.pages->object(), std::move(name));
  // The row gives every page its own height.
  page.set_size({shell::Swipe::kPageWidth, 0});
  return page;
}

void make_page_dots(engine::SceneObject& parent, shell::Swipe& swipe, engine::Vec2 position,
                    int most) {
  // Dots and the gaps between them are both 24 wide, so 8 dots take 8 * 24 + 7 * 24 = 360 of the
  // row's 400 units; a ninth would need 408.
  constexpr float kDot = 24;
  engine::RectTransform& row = make_rect(parent, "Dots", {0.5f, 0.0f}, position, {400, kDot});
  auto& dots = row.object().add_component<PageDots>();
  dots.swipe = &swipe;
  row.object().add_component<engine::HorizontalLayoutGroup>().spacing = kDot;
  for (int i = 0; i < most; ++i) {
    engine::RectTransform& dot = make_rect(row.object(), "Dot", {0.5f, 0.5f}, {}, {kDot, kDot});
    // A radius of half the side turns the square into a circle. PageDots gets the images in page
    // order, left to right.
    dots.dots.push_back(&add_image(dot.object(), style::kInkSecondary, kDot / 2));
    dots.dots.back()->catches_touches = false;
  }
}

}  // namespace scenes::carousel_kit
