/*
 * Builds the notification modal: a badge, a message and an OK button on a panel that starts at
 * zero scale. The message starts empty and, like the badge's picture and symbol, is handed to the
 * controller by pointer, so one panel can serve both a warning and a success look.
 */
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "scenes/scene_builders.h"
#include "scenes/style.h"
#include "scenes/ui_kit.h"
#include "shell/modal_controller_notification.h"
#include "shell/modal_ui.h"

namespace scenes {

void build_modal_notification_scene(engine::Scene& scene) {
  // The panel's width less its padding on both sides, shared by the message and the button so
  // their edges line up.
  constexpr float kInner = style::kPanelWidth - 2 * style::kPanelPadding;
  engine::SceneObject& canvas = make_canvas(scene, "ModalCanvas");
  engine::SceneObject& content = make_safe_content(canvas);
  engine::RectTransform& panel = make_panel(content, "Panel", {style::kPanelWidth, 736});
  // Hidden until the open animation grows it.
  panel.object().local_scale = {0, 0, 1};

  engine::RectTransform& badge =
      make_badge(panel.object(), "Badge", "!", style::kPrimary, {0.5f, 1.0f},
                 {0, -style::kPanelPadding}, style::kIconButtonSize);
  engine::RectTransform& messageRect =
      make_rect(panel.object(), "Message", {0.5f, 1.0f}, {0, -232}, {kInner, 240});
  engine::Label& message =
      add_label(messageRect.object(), "", style::kBodySize, true, style::kInkOnSurface);
  message.auto_size = true;
  engine::Button& close = make_primary_button(panel.object(), "CloseButton", "OK", {0.5f, 0.0f},
                                              {0, style::kPanelPadding}, kInner);

  // Only the controller's own close field is wired: wiring the panel's too would send two
  // close requests per click.
  auto& ui = canvas.add_component<shell::ModalUI>(&panel, nullptr);
  auto& controller =
      canvas.add_component<shell::ModalController_Notification>(&ui, &message, &close);
  // The picture is looked up on the badge object itself, while the symbol is a label searched for
  // among its children, so both depend on how make_badge nests them.
  controller.badge = badge.object().get_component<engine::Image>();
  controller.badgeSymbol = badge.object().get_component_in_children<engine::Label>();
  // The warning look repeats the colour and symbol the badge was built with; keep the two the
  // same, or the badge can start out in a look that matches neither case.
  controller.warningLook = {style::kPrimary, "!"};
  controller.successLook = {style::kSuccess, "✔"};
}

}  // namespace scenes
