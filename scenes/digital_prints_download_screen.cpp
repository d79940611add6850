/*
 * Builds the wallpaper download screen: a carousel of prints between the title bar and the save
 * button, with arrows and dots to page through it. The code here only lays out and connects; it
 * creates no pages itself. Instead it gives DigitalPrintsDownloadUI the row to fill and a factory,
 * print_page, that builds one page with both its unlocked and its locked look. The controller
 * comes last, once the UI holds its buttons, swipe and rewards, and shares the same rewards object
 * with it.
 */
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_object.h"
#include "foundation/sound_manager_struct.h"
#include "rewards/all_rewards.h"
#include "rewards/digital_prints_download_controller.h"
#include "rewards/digital_prints_download_ui.h"
#include "scenes/account_screen_kit.h"
#include "scenes/aspect_fit.h"
#include "scenes/carousel_kit.h"
#include "scenes/reward_kit.h"
#include "scenes/scene_builders.h"
#include "scenes/scene_textures.h"
#include "scenes/style.h"
#include "scenes/ui_kit.h"
#include "shell/swipe.h"

namespace scenes {

namespace {

// Above the carousel: the title bar; below it: the dots and the download button.
constexpr float kCarouselTop = style::kSafeMargin + account_kit::kTitleBarHeight + 24;
// The 112 covers the 40-unit gap above the button, the 24-unit dots and 48 units of air below the
// carousel. Change it together with the position given to make_page_dots.
constexpr float kCarouselBottom = style::kSafeMargin + style::kButtonHeight + 112;
// Eight is also as many 24-unit dots as the 400-unit dot row can hold.
constexpr int kMostPages = 8;

// A page: the print at full page height, or a card of the same shape with the lock over it.
DigitalPrintView* print_page(engine::SceneObject& parent, const engine::TextureHandle& lock) {
  engine::RectTransform& page = engine::add_ui_child(parent, "Page");
  // The height is only a starting value: the carousel's row fills its children to its own height.
  // The width must stay one page, since the Swipe counts in pages.
  page.set_size({shell::Swipe::kPageWidth, 1200});
  auto& view = page.object().add_component<DigitalPrintView>();

  engine::RectTransform& shown = make_stretched(page.object(), "Print");
  // On a stretched rect a negative size is an inset shared by both sides: one safe margin left and
  // right, 16 units at the top and bottom.
  shown.size_delta = {-2 * style::kSafeMargin, -32};
  engine::Image& image = add_image(shown.object(), engine::Color::white(), 32);
  image.preserve_aspect = true;
  image.catches_touches = false;
  // Both looks are built on every page, one over the other, and the view keeps a pointer to each
  // so that either can be shown without rebuilding the page.
  view.digitalPrintObject = &shown.object();
  view.digitalPrintImage = &image;

  engine::RectTransform& locked = make_stretched(page.object(), "Locked");
  locked.size_delta = {-2 * style::kSafeMargin, -32};
  // A print-shaped card (9:16) as large as the print would be.
  engine::RectTransform& card = make_rect(locked.object(), "Card", {0.5f, 0.5f}, {}, {540, 960});
  // 540 by 960 is already 9:16 (0.5625), so the fit keeps the shape and changes only the size.
  card.object().add_component<AspectFit>(9.0f / 16.0f);
  add_image(card.object(), style::rgb(0xFFFFFF, 0.08f), 32).outline_width = style::kOutlineWidth;
  card.object().get_component<engine::Image>()->outline_color = style::rgb(0xFFFFFF, 0.25f);
  card.object().get_component<engine::Image>()->catches_touches = false;
  engine::Image& icon = make_picture(card.object(), "Lock", {160, 160});
  icon.texture = lock;
  icon.preserve_aspect = true;
  icon.color = style::kInkSecondary;
  engine::RectTransform& text =
      make_rect(card.object(), "Text", {0.5f, 0.5f}, {0, -168}, {460, 120});
  add_label(text.object(), "JOGUE PARA DESBLOQUEAR", style::kBodySize, true, style::kInkSecondary);
  view.lockedObject = &locked.object();
  return &view;
}

}  // namespace

void build_digital_prints_download_screen(engine::Scene& scene) {
  engine::SceneObject& content = account_kit::make_screen(scene, "PrintsCanvas");
  engine::SceneObject& root = *scene.roots().front();
  // The carousel goes into the parent of `content`, the wider area without the side margins, so
  // that a page can slide right to the edge. The carousel's top and bottom constants include
  // kSafeMargin for the same reason.
  engine::SceneObject& safe = *content.parent();
  engine::Button& back = account_kit::make_title_bar(content, "PAPÉIS DE PAREDE");
  back.add_listener([] { Tavrix::SoundManagerStruct::PlaySound("Button"); });

  // The carousel spans the safe area's whole width, one 1080-unit page at a time.
  carousel_kit::Carousel carousel = carousel_kit::make_carousel(safe, "Carousel", 4);
  engine::RectTransform& view = *carousel.view;
  // Shrinking a stretched rect takes equally from both ends, so the centre is then moved by half
  // the difference. With 200 above and 300 below, the height drops by 500 and the centre rises by
  // 50, leaving exactly 200 and 300 free.
  view.size_delta = {0, -(kCarouselTop + kCarouselBottom)};
  view.anchored_position = {0, (kCarouselBottom - kCarouselTop) / 2};
  engine::RectTransform& pages = *carousel.pages;
  shell::Swipe& swipe = *carousel.swipe;
  for (const char* name : {"PreviousButton", "NextButton"}) {
    const bool next = std::string(name) == "NextButton";
    // The arrows are children of the window, not of the row, so they stay put while the pages
    // move, and they come after the row among its children.
    engine::Button& arrow = account_kit::make_icon_button(
        view.object(), name, next ? "icons/arrow_right.png" : "icons/arrow_left.png",
        next ? ">" : "<", {next ? 1.0f : 0.0f, 0.5f}, {next ? -24.0f : 24.0f, 0},
        style::rgb(0x000000, 0.35f), style::kIconButtonSize);
    arrow.add_listener([] { Tavrix::SoundManagerStruct::PlaySound("Button"); });
    (next ? swipe.nextButton : swipe.previousButton) = &arrow;
  }
  // Has to follow the loop, which is what sets previousButton.
  swipe.previousButton->object().set_active(false);  // the carousel starts on its first page

  carousel_kit::make_page_dots(content, swipe, {0, style::kButtonHeight + 40}, kMostPages);

  engine::Button& download = make_primary_button(content, "DownloadButton", "SALVAR NA GALERIA",
                                                 {0.5f, 0.0f}, {0, 0}, 720);

  auto& ui = root.add_component<DigitalPrintsDownloadUI>();
  ui.content = &pages;
  ui.exitButton = &back;
  ui.downloadButton = &download;
  ui.swipe = &swipe;
  ui.allRewards = AllRewards::Load();
  // Loaded once and captured by value: each page reuses the same handle, and the factory stays
  // valid after this function returns.
  const engine::TextureHandle lock = load_image("icons/lock.png");
  ui.digitalPrintView = [lock](engine::SceneObject& parent) { return print_page(parent, lock); };

  auto& controller = root.add_component<DigitalPrintsDownloadController>();
  controller.digitalDownloadUI = &ui;
  controller.allRewards = ui.allRewards;
}

}  // namespace scenes
