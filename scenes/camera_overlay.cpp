/*
 * Builds the fixed layers over a camera picture: a veiled title bar, a hint pill and a hidden
 * panel for a missing camera. All three hang under `content`, and a CameraUnavailableNotice added
 * there last gets pointers to the feed, the panel and the pill. From then on that component alone
 * decides which of panel and pill shows. The exit button goes back to the caller, who adds what
 * leaving means; here it only gets its click sound.
 */
#include "scenes/camera_overlay.h"

#include "engine/core/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "foundation/sound_manager_struct.h"
#include "scenes/account_screen_kit.h"
#include "scenes/camera_unavailable_notice.h"
#include "scenes/style.h"
#include "scenes/ui_kit.h"

namespace scenes {

engine::Button& make_camera_overlay(engine::SceneObject& content, engine::CameraFeed& feed,
                                    std::string title, std::string hint, float hintHeight) {
  const engine::Color veil = style::rgb(0x1B1530, 0.72f);
  // The veil is a separate rect made before the title bar, so the title and button come later
  // among the siblings. It takes no touches, which leaves them to the button and to whatever lies
  // beneath.
  engine::RectTransform& bar =
      make_rect(content, "TopBar", {0.5f, 1.0f}, {}, {984, account_kit::kTitleBarHeight});
  add_image(bar.object(), veil, 64).catches_touches = false;
  engine::Button& exit = account_kit::make_title_bar(content, std::move(title));
  exit.add_listener([] { Tavrix::SoundManagerStruct::PlaySound("Button"); });

  engine::RectTransform& pill =
      make_rect(content, "Hint", {0.5f, 0.0f}, {0, 120}, {920, hintHeight});
  add_image(pill.object(), veil, 64).catches_touches = false;
  add_label(pill.object(), std::move(hint), style::kCaptionSize, false, style::kInkOnBackground)
      .auto_size = true;

  constexpr float kInner = style::kPanelWidth - 2 * style::kPanelPadding;
  // Offsets run down from the panel's top edge: the title covers 232 to 304, the message 328 to
  // 496, which leaves 64 of the 560 units free at the bottom.
  engine::RectTransform& panel =
      make_panel(content, "CameraUnavailable", {style::kPanelWidth, 560});
  make_badge(panel.object(), "Badge", "!", style::kPrimary, {0.5f, 1.0f},
             {0, -style::kPanelPadding}, style::kIconButtonSize);
  engine::RectTransform& title_rect =
      make_rect(panel.object(), "Title", {0.5f, 1.0f}, {0, -232}, {kInner, 72});
  add_label(title_rect.object(), CameraUnavailableNotice::kTitle, style::kHeadingSize, true,
            style::kInkOnSurface)
      .auto_size = true;
  engine::RectTransform& message_rect =
      make_rect(panel.object(), "Message", {0.5f, 1.0f}, {0, -328}, {kInner, 168});
  add_label(message_rect.object(), CameraUnavailableNotice::kMessage, style::kBodySize, false,
            style::kInkOnSurface)
      .auto_size = true;
  // Starts hidden, matching the visible pill; the notice's first Refresh swaps the two if the
  // feed's source reported an error.
  panel.object().set_active(false);

  // Sits on `content` because it switches both the panel and the pill off and on. The pointers are
  // plain, so neither object may be destroyed before this component.
  auto& notice = content.add_component<CameraUnavailableNotice>();
  notice.feed = &feed;
  notice.notice = &panel.object();
  notice.hint = &pill.object();
  return exit;
}

}  // namespace scenes
