/*
 * Lays out a static sign-in page: logo, name, welcome text, one large button and two links. The
 * three controls share one listener, announce_soon, which shows a notification instead of signing
 * anyone in. Pictures are optional, and each has a drawn or written substitute. Positions are
 * anchored to the top, middle or bottom of the safe content, so the three groups move apart on
 * taller screens.
 */
#include <string>

#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "foundation/data_controller.h"
#include "scenes/scene_builders.h"
#include "scenes/scene_textures.h"
#include "scenes/style.h"
#include "scenes/ui_kit.h"
#include "shell/modal_manager.h"
#include "shell/modal_name.h"
#include "shell/notification.h"

namespace scenes {

namespace {
// The message is stored in DataController before the modal is opened, so it is already there when
// the modal starts.
void announce_soon() {
  Tavrix::DataController::Add(shell::Notification{"O ACESSO À CONTA CHEGA EM BREVE."});
  shell::ModalManager::OpenModal(shell::ModalName::Modal_Notification);
}
}  // namespace

// A stand-in for the sign-in screen with its composition (logo in the top third, the welcome
// and the primary action) until the real screen replaces it.
void build_login_scene(engine::Scene& scene) {
  engine::SceneObject& canvas = make_canvas(scene, "LoginCanvas");
  make_night_background(canvas);
  engine::SceneObject& content = make_safe_content(canvas);

  // The logo ends 96 + 440 = 536 units down, and the wordmark starts at 568, 32 units lower.
  engine::RectTransform& logo = make_rect(content, "Logo", {0.5f, 1.0f}, {0, -96}, {440, 440});
  engine::Image& logoImage = add_image(logo.object(), engine::Color::white());
  logoImage.catches_touches = false;
  logoImage.preserve_aspect = true;
  logoImage.texture = load_image("images/logo.png");
  // Without the picture the same image becomes a plain disc: a radius of 220 is half of the 440
  // side.
  if (!logoImage.texture) {
    logoImage.color = style::kPrimary;
    logoImage.corner_radius = 220;
  }
  engine::RectTransform& name = make_rect(content, "Wordmark", {0.5f, 1.0f}, {0, -568}, {640, 140});
  // The component depends on the result: an image if the file loads, otherwise a label on the same
  // rect.
  if (auto wordmark = load_image("images/logo_wordmark.png")) {
    engine::Image& image = add_image(name.object(), engine::Color::white());
    image.catches_touches = false;
    image.preserve_aspect = true;
    image.texture = std::move(wordmark);
  } else {
    add_label(name.object(), "Rota do Café", style::kTitleSize, true, style::kInkOnBackground);
  }

  // These two are placed by their centres: the heading covers 32 to 112 units below the middle,
  // the body 124 to 244.
  engine::RectTransform& heading = make_rect(content, "Heading", {0.5f, 0.5f}, {0, -72}, {936, 80});
  add_label(heading.object(), "Bem-vindo!", style::kHeadingSize, true, style::kInkOnBackground);
  engine::RectTransform& body = make_rect(content, "Body", {0.5f, 0.5f}, {0, -184}, {936, 120});
  add_label(body.object(), "Entre na sua conta para começar a rota e colecionar prêmios.",
            style::kBodySize, false, style::kInkSecondary);

  engine::Button& enter =
      make_primary_button(content, "EnterButton", "ENTRAR", {0.5f, 0.0f}, {0, 208}, 840);
  enter.add_listener(announce_soon);
  // The secondary links sit side by side under the primary action.
  struct Link {
    const char* name;
    const char* text;
    float x;
  };
  // Each link is 400 wide and centred 216 off the middle, so they span 16 to 416 on either side
  // with 32 units between them. Their top edge, at 64 + 96 = 160, stays 48 units under the main
  // button.
  for (const Link link :
       {Link{"RegisterLink", "Criar conta", -216}, Link{"RecoverLink", "Esqueci a senha", 216}}) {
    engine::RectTransform& rt =
        make_rect(content, link.name, {0.5f, 0.0f}, {link.x, 64}, {400, 96});
    // An invisible image gives the button a surface that takes touches over the whole 400 by 96
    // area, not just on the letters.
    add_image(rt.object(), engine::Color::clear());
    rt.object().add_component<engine::Button>().add_listener(announce_soon);
    make_label(rt.object(), "Label", link.text, style::kCaptionSize, true, style::kInkSecondary);
  }
}

}  // namespace scenes
