/*
 * Builds the profile screen: avatar, heading, name and phone fields, a save button, a link to the
 * terms and a logout button. Each control that the player can use is stored in ProfileUI as it is
 * made. ProfileController comes last and receives that filled UI in its constructor.
 */
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text_field.h"
#include "scenes/account_screen_kit.h"
#include "scenes/account_screens.h"
#include "scenes/scene_textures.h"
#include "scenes/style.h"
#include "scenes/ui_kit.h"
#include "screens/account/profile_controller.h"
#include "screens/account/profile_ui.h"

namespace scenes {

void build_profile_screen(engine::Scene& scene) {
  using namespace account_kit;
  engine::SceneObject& content = make_screen(scene, "ProfileCanvas");
  auto& ui = content.add_component<screens::ProfileUI>();
  ui.exitButton = &make_title_bar(content, "PERFIL");

  engine::RectTransform& avatar = make_row(content, "Avatar", 184, {240, 240});
  // A radius of 120 is half of the 240 square, which makes the avatar a disc.
  add_image(avatar.object(), style::kPrimary, 120).catches_touches = false;
  // If the icon doesn't load, the coloured disc stays on its own and the screen is otherwise
  // unchanged.
  if (auto icon = load_image("icons/profile.png")) {
    engine::RectTransform& glyph = make_rect(avatar.object(), "Icon", {0.5f, 0.5f}, {}, {144, 144});
    engine::Image& image = add_image(glyph.object(), engine::Color::white());
    image.texture = std::move(icon);
    image.preserve_aspect = true;
    image.catches_touches = false;
  }
  make_text(content, "Heading", "SEUS DADOS", 456, {kFormWidth, 72}, style::kHeadingSize, true,
            style::kInkOnBackground);
  make_text(content, "Help", "Mantenha seu nome e telefone em dia para receber seus prêmios.", 536,
            {kFormWidth, 112}, style::kCaptionSize, false, style::kInkSecondary);

  constexpr float kFirst = 680;
  ui.nameInputField = &make_field(content, "NameField", "NOME", "Seu nome", kFirst, false);
  ui.phoneInputField = &make_field(content, "PhoneField", "TELEFONE", "(11) 90000-0000",
                                   kFirst + kFieldBlock + 24, false);

  // Distance from the top to the save button: two field blocks, the 24 between them and 56 of air.
  // Adding a field means adding its block and gap here too, or the button covers it.
  constexpr float kActions = kFirst + 2 * kFieldBlock + 24 + 56;
  ui.saveButton = &make_primary_button(content, "SaveButton", "SALVAR", {0.5f, 1.0f},
                                       {0, -kActions}, kFormWidth);
  ui.nameInputField->character_limit = kNameLimit;
  ui.phoneInputField->character_limit = kPhoneLimit;
  submit_with(*ui.saveButton, {ui.nameInputField, ui.phoneInputField});
  ui.termsButton =
      &make_link(content, "TermsButton", "TERMOS DE USO", kActions + style::kButtonHeight + 32,
                 {kFormWidth, 72}, style::kInkSecondary, style::kCaptionSize);

  // Anchored to the bottom edge, while the form above is measured from the top, so the logout
  // button keeps its place on taller screens.
  engine::RectTransform& bottom =
      make_rect(content, "Bottom", {0.5f, 0.0f}, {0, 0}, {kFormWidth, style::kButtonHeight});
  ui.logoutButton =
      &make_secondary_button(bottom.object(), "LogoutButton", "SAIR DA CONTA", 0, kFormWidth);

  add_click_sounds(content);
  content.add_component<screens::ProfileController>(&ui);
}

}  // namespace scenes
