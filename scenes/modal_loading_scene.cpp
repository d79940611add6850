/*
 * Builds the loading modal: a panel with a turning ring and a caption, driven by the general modal
 * controller. The panel goes into ModalUI and that into the controller, so they are created in
 * this order.
 */
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "scenes/loading_spinner.h"
#include "scenes/scene_builders.h"
#include "scenes/style.h"
#include "scenes/ui_kit.h"
#include "shell/modal_controller.h"
#include "shell/modal_ui.h"

namespace scenes {

void build_modal_loading_scene(engine::Scene& scene) {
  engine::SceneObject& canvas = make_canvas(scene, "ModalCanvas");
  engine::SceneObject& content = make_safe_content(canvas);
  engine::RectTransform& panel = make_panel(content, "Panel", {560, 400});
  // Zero width and height keep the panel out of sight until its scale is raised.
  panel.object().local_scale = {0, 0, 1};

  engine::RectTransform& spinner =
      make_rect(panel.object(), "Spinner", {0.5f, 1.0f}, {0, -style::kPanelPadding}, {144, 144});
  // A faint full ring as the track, the copper arc turning over it.
  engine::Image& track = add_image(spinner.object(), style::kInkSecondary.with_alpha(0.45f));
  track.arc_thickness = 20;
  track.catches_touches = false;
  // The arc is a child of the track with the same thickness, so it covers the ring exactly. Its
  // sweep of 270 degrees leaves a quarter open, which makes the turning visible.
  engine::Image& arc = add_image(make_stretched(spinner.object(), "Arc").object(), style::kPrimary);
  arc.arc_thickness = 20;
  arc.arc_sweep_degrees = 270;
  arc.arc_start_degrees = 90;
  arc.catches_touches = false;
  spinner.object().add_component<LoadingSpinner>(&arc);
  engine::RectTransform& text =
      make_rect(panel.object(), "Text", {0.5f, 0.0f}, {0, style::kPanelPadding}, {432, 72});
  add_label(text.object(), "CARREGANDO…", style::kButtonSize, true, style::kInkOnSurface)
      .auto_size = true;

  // There is no close button to pass, so the user cannot dismiss this modal from its panel.
  auto& ui = canvas.add_component<shell::ModalUI>(&panel, nullptr);
  canvas.add_component<shell::ModalController>(&ui);
}

}  // namespace scenes
