/*
 * Builds a simple menu in code: a night background, a greeting with a subtitle, and two game cards
 * stacked below them. Each helper hangs its new object on the parent it is given, so the canvas
 * and the content area have to exist before the text and the cards. Tapping either card runs the
 * same handler, which stores a message and then opens the notification modal.
 */
#include <string>

#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/shadow.h"
#include "foundation/data_controller.h"
#include "scenes/scene_builders.h"
#include "scenes/style.h"
#include "scenes/ui_kit.h"
#include "shell/modal_manager.h"
#include "shell/modal_name.h"
#include "shell/notification.h"

namespace scenes {

namespace {

// The message is stored before the modal is opened, so it is already in place when the modal's
// code can first look for it.
void announce_soon() {
  Tavrix::DataController::Add(shell::Notification{"ESTE JOGO CHEGA EM BREVE."});
  shell::ModalManager::OpenModal(shell::ModalName::Modal_Notification);
}

// A large game card: an accent band with coloured dots, a title and a one-line description.
void make_game_card(engine::SceneObject& parent, std::string name, float top, std::string title,
                    std::string description, std::initializer_list<engine::Color> accents) {
  // `top` goes straight in as the y offset from the parent's top edge, so callers pass negative
  // numbers to move a card down.
  engine::RectTransform& card =
      make_rect(parent, std::move(name), {0.5f, 1.0f}, {0, top}, {984, 520});
  engine::Shadow& shadow = card.object().add_component<engine::Shadow>();
  shadow.color = style::kShadow;
  shadow.blur = 40;
  add_image(card.object(), style::kSurface, style::kPanelRadius);
  card.object().add_component<engine::Button>().add_listener(announce_soon);

  engine::RectTransform& band =
      make_rect(card.object(), "Band", {0.5f, 1.0f}, {0, -24}, {936, 240});
  // Neither the band nor its dots catch touches, so a tap on them still reaches the card and its
  // button.
  add_image(band.object(), style::kNightBottom, 32).catches_touches = false;
  // Centres the row of dots: the step is 176, so the first dot sits half a step left for each
  // further dot. Three accents give -176, 0 and 176; two give -88 and 88.
  float x = -static_cast<float>(accents.size() - 1) * 88;
  for (const engine::Color& accent : accents) {
    engine::RectTransform& dot =
        make_rect(band.object(), "Accent", {0.5f, 0.5f}, {x, 0}, {128, 128});
    add_image(dot.object(), accent, 64).catches_touches = false;
    x += 176;
  }
  // Both texts are placed up from the card's bottom edge, below the band: the description takes 40
  // to 128 and the title starts at 136.
  engine::RectTransform& titleRect =
      make_rect(card.object(), "Title", {0.5f, 0.0f}, {0, 136}, {888, 80});
  engine::Label& titleLabel = add_label(titleRect.object(), std::move(title), style::kHeadingSize,
                                        true, style::kInkOnSurface);
  titleLabel.auto_size = true;
  engine::RectTransform& textRect =
      make_rect(card.object(), "Description", {0.5f, 0.0f}, {0, 40}, {888, 88});
  add_label(textRect.object(), std::move(description), style::kCaptionSize, false,
            style::kInkOnSurface)
      .auto_size = true;
}

}  // namespace

// A stand-in for the main menu: the greeting and the two game cards, until the real menu
// replaces it.
void build_main_menu_scene(engine::Scene& scene) {
  engine::SceneObject& canvas = make_canvas(scene, "MainMenuCanvas");
  make_night_background(canvas);
  engine::SceneObject& content = make_safe_content(canvas);

  engine::RectTransform& greeting =
      make_rect(content, "Greeting", {0.0f, 1.0f}, {0, -48}, {984, 96});
  engine::Label& hello =
      add_label(greeting.object(), "Olá!", style::kTitleSize, true, style::kInkOnBackground);
  hello.h_align = engine::HorizontalAlign::Left;
  engine::RectTransform& sub = make_rect(content, "Subtitle", {0.0f, 1.0f}, {0, -160}, {984, 64});
  engine::Label& subtitle = add_label(sub.object(), "Escolha a sua aventura de hoje.",
                                      style::kBodySize, false, style::kInkSecondary);
  subtitle.h_align = engine::HorizontalAlign::Left;

  // The tops at -280 and -848 are 568 apart; with cards 520 tall that leaves a gap of 48. A change
  // of card height needs new offsets here.
  make_game_card(content, "PosterRouteCard", -280, "ROTA DOS PÔSTERES",
                 "Encontre os pôsteres e responda ao quiz.",
                 {style::kMorvain, style::kTeshko, style::kPyrelle});
  make_game_card(content, "CafeCard", -848, "JOGO DO CAFÉ",
                 "Junte as palavras sobre as imagens do café.", {style::kPrimary, style::kWarning});
}

}  // namespace scenes
