/*
 * Builds the modal shown after a wrong quiz answer: a badge, a title, a two-line hint and one
 * button on a panel that starts at zero scale. It has no data to fill in, so the texts are fixed
 * here and the general modal controller is enough.
 */
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "scenes/scene_builders.h"
#include "scenes/style.h"
#include "scenes/ui_kit.h"
#include "shell/modal_controller.h"
#include "shell/modal_ui.h"

namespace scenes {

void build_modal_wrong_answer_scene(engine::Scene& scene) {
  constexpr float kInner = style::kPanelWidth - 2 * style::kPanelPadding;
  engine::SceneObject& canvas = make_canvas(scene, "ModalCanvas");
  engine::SceneObject& content = make_safe_content(canvas);
  engine::RectTransform& panel = make_panel(content, "Panel", {style::kPanelWidth, 704});
  // The panel has no width or height at first, so it stays unseen until its scale is raised.
  panel.object().local_scale = {0, 0, 1};

  make_badge(panel.object(), "Badge", "✕", style::kError, {0.5f, 1.0f}, {0, -style::kPanelPadding},
             style::kIconButtonSize);
  // The title spans 224 to 296 below the panel's top and the message starts at 320, so a taller
  // title would need the message moved down.
  engine::RectTransform& title =
      make_rect(panel.object(), "Title", {0.5f, 1.0f}, {0, -224}, {kInner, 72});
  add_label(title.object(), "RESPOSTA ERRADA!", style::kHeadingSize, true, style::kError)
      .auto_size = true;
  engine::RectTransform& message =
      make_rect(panel.object(), "Message", {0.5f, 1.0f}, {0, -320}, {kInner, 120});
  add_label(message.object(), "NÃO FOI DESSA VEZ.\nRELEIA A PERGUNTA E A DICA.", style::kBodySize,
            false, style::kInkOnSurface)
      .auto_size = true;
  // Trying again simply means closing: this is passed on as the panel's close button, and no other
  // listener is added to it here.
  engine::Button& retry = make_primary_button(panel.object(), "CloseButton", "TENTAR DE NOVO",
                                              {0.5f, 0.0f}, {0, style::kPanelPadding}, kInner);

  // The base controller wires the panel's close button to the modal manager.
  auto& ui = canvas.add_component<shell::ModalUI>(&panel, &retry);
  canvas.add_component<shell::ModalController>(&ui);
}

}  // namespace scenes
