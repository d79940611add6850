/*
 * Builds the sign-in form and hands its controls to a LoginUI, which a LoginController then works
 * with. The layout is a chain of constants measured down from the top of the content, each built
 * on the one before, so a change to one height moves everything under it. The registration row is
 * the exception: it hangs from the bottom edge. Controls are created first, then click sounds are
 * added, and the controller comes last, when the LoginUI is filled.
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
#include "screens/account/login_controller.h"
#include "screens/account/login_ui.h"

namespace scenes {

namespace {

// Measured from the top of the content area, sized so that the social icons still clear the
// registration row at the bottom on a phone whose bars take 96 and 120 px off the screen's ends.
constexpr float kLogoSide = 272;
// With a 272-unit logo this comes to 344, which puts the tagline at 488 and the first field at
// 584.
constexpr float kWordmarkTop = 48 + kLogoSide + 24;
constexpr float kTaglineTop = kWordmarkTop + 144;
constexpr float kFieldsTop = kTaglineTop + 96;

// The logo and the game's name fill the top third; without the generated pictures the name is
// still written, so the screen never opens on an empty band.
void make_brand(engine::SceneObject& content) {
  using account_kit::make_row;
  engine::RectTransform& logo = make_row(content, "Logo", 48, {kLogoSide, kLogoSide});
  // The logo has no substitute: if the file does not load, its rect stays empty and the rows below
  // keep their places.
  if (auto texture = load_image("images/logo.png")) {
    engine::Image& image = add_image(logo.object(), engine::Color::white());
    image.texture = std::move(texture);
    image.preserve_aspect = true;
    image.catches_touches = false;
  }
  engine::RectTransform& wordmark = make_row(content, "Wordmark", kWordmarkTop, {600, 132});
  if (auto texture = load_image("images/logo_wordmark.png")) {
    engine::Image& image = add_image(wordmark.object(), engine::Color::white());
    image.texture = std::move(texture);
    image.preserve_aspect = true;
    image.catches_touches = false;
  } else {
    // Only the label or the image is added, so the name is never drawn twice.
    add_label(wordmark.object(), "ROTA DO CAFÉ", style::kTitleSize, true, style::kInkOnBackground);
  }
  account_kit::make_text(content, "Tagline", "Entre para seguir a rota e colecionar prêmios.",
                         kTaglineTop, {account_kit::kFormWidth, 56}, style::kCaptionSize, false,
                         style::kInkSecondary);
}

}  // namespace

void build_login_screen(engine::Scene& scene) {
  using namespace account_kit;
  engine::SceneObject& content = make_screen(scene, "LoginCanvas");
  make_brand(content);

  // Lives on `content` beside the controller, which gets a pointer to it; fill in every control
  // before that.
  auto& ui = content.add_component<screens::LoginUI>();
  ui.userInputField =
      &make_field(content, "UserField", "E-MAIL", "seu@email.com", kFieldsTop, false);
  ui.passwordInputField = &make_field(content, "PasswordField", "SENHA", "Sua senha",
                                      kFieldsTop + kFieldBlock + 32, true);

  // Two field blocks and the 32-unit gap between them, counted from kFieldsTop. The link, the
  // button and the social part are all measured from here.
  constexpr float kAfterFields = kFieldsTop + 2 * kFieldBlock + 32;
  engine::Button& recover =
      make_link(content, "RecoverButton", "ESQUECI MINHA SENHA", kAfterFields + 8, {kFormWidth, 80},
                style::kInkSecondary, style::kCaptionSize);
  // Relies on make_link naming its text child "Label"; renaming it there would break this lookup.
  recover.object().find("Label")->get_component<engine::Label>()->h_align =
      engine::HorizontalAlign::Right;
  ui.recoverButton = &recover;

  // The link above covers 8 to 88 units past the fields, so at 104 the button starts 16 units
  // below it. The sign is negative because make_rect offsets point up, while the account_kit rows
  // take a distance from the top.
  ui.enterButton = &make_primary_button(content, "EnterButton", "ENTRAR", {0.5f, 1.0f},
                                        {0, -(kAfterFields + 104)}, kFormWidth);
  ui.userInputField->character_limit = kEmailLimit;
  ui.passwordInputField->character_limit = kPasswordLimit;
  // Ties both fields to the enter button, so it needs all three to exist already.
  submit_with(*ui.enterButton, {ui.userInputField, ui.passwordInputField});

  constexpr float kSocialTop = kAfterFields + 104 + style::kButtonHeight + 32;
  make_text(content, "SocialCaption", "OU ENTRE COM", kSocialTop, {kFormWidth, 48},
            style::kCaptionSize, true, style::kInkSecondary);
  // Caption height of 48 plus a 16-unit gap, negated for the make_icon_button calls below, which
  // use upward offsets.
  const float iconTop = -(kSocialTop + 64);
  // No picture is given here, so the button relies on its "@" text. The two icons sit 88 units
  // either side of the middle.
  ui.emailButton =
      &make_icon_button(content, "EmailButton", nullptr, "@", {0.5f, 1.0f}, {-88, iconTop},
                        style::rgb(0xFFFFFF, 0.14f), style::kIconButtonSize);
  ui.facebookButton =
      &make_icon_button(content, "FacebookButton", "icons/facebook.png", "f", {0.5f, 1.0f},
                        {88, iconTop}, style::rgb(0x3B5998), style::kIconButtonSize);

  // Anchored to the bottom, so it stays there whatever the height of the form. The prompt (48) and
  // the link (64) fill its 112 units exactly.
  engine::RectTransform& registerRow =
      make_rect(content, "RegisterRow", {0.5f, 0.0f}, {0, 0}, {kFormWidth, 112});
  make_text(registerRow.object(), "Prompt", "Ainda não tem conta?", 0, {kFormWidth, 48},
            style::kCaptionSize, false, style::kInkSecondary);
  ui.registerButton = &make_link(registerRow.object(), "RegisterButton", "CRIAR CONTA", 48,
                                 {kFormWidth, 64}, style::kPrimary, style::kBodySize);

  // Runs after the last button is made, because it is given only `content` and can reach only what
  // is already under it.
  add_click_sounds(content);
  content.add_component<screens::LoginController>(&ui);
}

}  // namespace scenes
