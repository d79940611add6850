/*
 * Builds the opening screen: logo, wordmark, tagline and version line over the night background,
 * all inside the safe content area. Missing pictures are replaced by a plain disc or by text, so
 * the scene can be built without the generated assets. The version and splash controllers sit on
 * the canvas, and the bootstrap object is created as a separate root after everything else.
 */
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "scenes/manager_templates.h"
#include "scenes/scene_builders.h"
#include "scenes/scene_textures.h"
#include "scenes/style.h"
#include "scenes/ui_kit.h"
#include "shell/initialize_project.h"
#include "shell/splash_controller.h"
#include "shell/version_controller.h"

namespace scenes {

void build_splash_scene(engine::Scene& scene) {
  engine::SceneObject& canvas = make_canvas(scene, "SplashCanvas");
  make_night_background(canvas);
  engine::SceneObject& content = make_safe_content(canvas);

  // Offsets are from the centre, with y pointing up: the logo spans 500 to -100, the wordmark -128
  // to -304 and the tagline -324 to -380, so resizing one means moving its neighbours.
  engine::RectTransform& logo = make_rect(content, "Logo", {0.5f, 0.5f}, {0, 200}, {600, 600});
  engine::Image& logoImage = add_image(logo.object(), engine::Color::white());
  logoImage.catches_touches = false;
  logoImage.preserve_aspect = true;
  logoImage.texture = load_image("images/logo.png");
  if (!logoImage.texture) {
    logoImage.color = style::kPrimary;
    // Half of the 600-unit side, which turns the square into a disc.
    logoImage.corner_radius = 300;
  }

  engine::RectTransform& name = make_rect(content, "Wordmark", {0.5f, 0.5f}, {0, -216}, {800, 176});
  // The component is chosen only after loading, so the object carries either an image or a label,
  // not both.
  if (auto wordmark = load_image("images/logo_wordmark.png")) {
    engine::Image& image = add_image(name.object(), engine::Color::white());
    image.catches_touches = false;
    image.preserve_aspect = true;
    image.texture = std::move(wordmark);
  } else {
    add_label(name.object(), "Rota do Café", style::kTitleSize, true, style::kInkOnBackground);
  }

  engine::RectTransform& tagline =
      make_rect(content, "Tagline", {0.5f, 0.5f}, {0, -352}, {936, 56});
  add_label(tagline.object(), "Uma aventura de café e realidade aumentada", style::kCaptionSize,
            false, style::kInkSecondary);

  engine::RectTransform& version = make_rect(content, "Version", {0.5f, 0.0f}, {0, 0}, {600, 56});
  // Left empty here; VersionController gets the label's address.
  engine::Label& versionLabel =
      add_label(version.object(), "", style::kCaptionSize, false, style::kInkSecondary);
  canvas.add_component<shell::VersionController>(&versionLabel);
  canvas.add_component<shell::SplashController>();

  // The bootstrap moves its own object out of this scene while the scene's objects wake, so it
  // is made last: no root after it can be passed over.
  scene.create_object("InitializeProject")
      .add_component<shell::InitializeProject>(manager_templates());
}

}  // namespace scenes
