/*
 * Builds the reward modal and supplies the item builders its controller needs. The panel has a
 * badge, two fixed lines, an empty row for the rewards and an OK button. The controller receives
 * the row as its content, plus one function per kind of reward; each function makes a new item
 * under the parent it is given and returns the view component. No reward is created while the
 * scene is being built.
 */
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/horizontal_layout_group.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "rewards/gif_ui.h"
#include "rewards/modal_reward_controller.h"
#include "scenes/reward_kit.h"
#include "scenes/scene_builders.h"
#include "scenes/style.h"
#include "scenes/ui_kit.h"
#include "shell/modal_ui.h"

namespace scenes {

namespace {

// Item sizes: two stickers and their spacing fill the row's height; a print is as tall.
constexpr float kSticker = 200;
// Tied to the controller's own column spacing, so two stacked stickers with their gap fit the row
// exactly: 200 + spacing + 200.
constexpr float kRowHeight = 2 * kSticker + Modal_RewardController::kColumnSpacing;
constexpr engine::Vec2 kPrint{248, kRowHeight};

// Items start centred on their parent with a fixed size. The row's layout group can then arrange
// them.
engine::RectTransform& item_root(engine::SceneObject& parent, const char* name, engine::Vec2 size) {
  return make_rect(parent, name, {0.5f, 0.5f}, {}, size);
}

RewardStickerView* sticker_view(engine::SceneObject& parent) {
  engine::RectTransform& root = item_root(parent, "RewardSticker", {kSticker, kSticker});
  auto& view = root.object().add_component<RewardStickerView>();
  // The view keeps a pointer to the image and no texture is set here, so the same builder serves
  // any sticker.
  view.rewardImage = &make_picture(root.object(), "Image", {kSticker, kSticker});
  view.rewardImage->preserve_aspect = true;
  return &view;
}

RewardDigitalPrintView* print_view(engine::SceneObject& parent) {
  engine::RectTransform& root = item_root(parent, "RewardDigitalPrint", kPrint);
  auto& view = root.object().add_component<RewardDigitalPrintView>();
  // A print fills its whole frame with corners of radius 16. Unlike the sticker, it does not ask
  // to keep the picture's proportions.
  view.rewardImage = &make_picture(root.object(), "Image", kPrint, 16);
  return &view;
}

RewardAnimatedStickerView* animated_view(engine::SceneObject& parent) {
  engine::RectTransform& root = item_root(parent, "RewardAnimatedSticker", {kSticker, kSticker});
  auto& view = root.object().add_component<RewardAnimatedStickerView>();
  // The animated sticker takes the same square as a still one, so both kinds fit the same column,
  // but it plays through a gif component instead of an image.
  view.gif = &make_gif(root.object(), "Gif", {kSticker, kSticker});
  return &view;
}

}  // namespace

void build_modal_reward_scene(engine::Scene& scene) {
  constexpr float kInner = style::kPanelWidth - 2 * style::kPanelPadding;
  engine::SceneObject& canvas = make_canvas(scene, "ModalCanvas");
  engine::SceneObject& safe = make_safe_content(canvas);
  engine::RectTransform& panel = make_panel(safe, "Panel", {style::kPanelWidth, 1120});
  // Zero width and height hide the panel until its scale is raised.
  panel.object().local_scale = {0, 0, 1};

  make_badge(panel.object(), "Badge", "★", style::kWarning, {0.5f, 1.0f},
             {0, -style::kPanelPadding}, style::kIconButtonSize);
  // The blocks are stacked down from the panel's top by hand: the title spans 216 to 304, the
  // message 312 to 376, and the content starts at 408. Making one taller means moving those under
  // it.
  engine::RectTransform& title =
      make_rect(panel.object(), "Title", {0.5f, 1.0f}, {0, -216}, {kInner, 88});
  add_label(title.object(), "PARABÉNS!", style::kTitleSize, true, style::kPrimary);
  engine::RectTransform& line =
      make_rect(panel.object(), "Message", {0.5f, 1.0f}, {0, -312}, {kInner, 64});
  add_label(line.object(), "VOCÊ GANHOU:", style::kBodySize, false, style::kInkOnSurface);

  engine::RectTransform& content =
      make_rect(panel.object(), "Content", {0.5f, 1.0f}, {0, -408}, {kInner, kRowHeight});
  auto& row = content.object().add_component<engine::HorizontalLayoutGroup>();
  row.spacing = 32;

  engine::Button& close = make_primary_button(panel.object(), "CloseButton", "OK", {0.5f, 0.0f},
                                              {0, style::kPanelPadding}, kInner);

  // The OK button goes in through ModalUI, and the controller is given no close button of its own,
  // so a click asks for closing only once.
  auto& ui = canvas.add_component<shell::ModalUI>(&panel, &close);
  auto& controller = canvas.add_component<Modal_RewardController>(&ui);
  controller.content = &content;
  // These are the functions themselves, not their results: each later call gives a fresh item, so
  // one kind can appear several times in the row.
  controller.rewardStickerView = sticker_view;
  controller.rewardDigitalPrintView = print_view;
  controller.rewardAnimatedStickerView = animated_view;
}

}  // namespace scenes
