/*
 * Builds the password recovery screen as three stacked cards: ask for a code, type the code,
 * choose a new password. Each card carries a CanvasGroup, and the pointers to the three groups are
 * stored in RecoverPasswordUI beside the fields and buttons, so that one card can be shown in
 * place of another. Only the first card starts visible. The controller is added at the end, when
 * every pointer it may want from the UI has been set.
 */
#include <string>

#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/shadow.h"
#include "engine/ui/text_field.h"
#include "scenes/account_screen_kit.h"
#include "scenes/account_screens.h"
#include "scenes/style.h"
#include "scenes/ui_kit.h"
#include "screens/account/recover_password_controller.h"
#include "screens/account/recover_password_ui.h"

namespace scenes {

namespace {

constexpr float kCardWidth = 984;
// Width of the text, fields and buttons in a card: 64 narrower than the forms of the other account
// screens.
constexpr float kInner = account_kit::kFormWidth - 64;

// One step of the recovery as a card: its number, a heading and a line of help. The panels lie
// on top of one another and only the current one is visible, so each starts transparent except
// the first.
engine::SceneObject& make_step_card(engine::SceneObject& area, std::string name, int step,
                                    std::string heading, std::string help, float height,
                                    bool visible) {
  using account_kit::make_text;
  engine::RectTransform& card =
      make_rect(area, std::move(name), {0.5f, 1.0f}, {0, 0}, {kCardWidth, height});
  engine::Shadow& shadow = card.object().add_component<engine::Shadow>();
  shadow.color = style::kShadow;
  shadow.blur = 40;
  add_image(card.object(), style::kSurface, style::kPanelRadius).catches_touches = false;
  auto& group = card.object().add_component<engine::CanvasGroup>();
  // The three settings go together. With alpha alone at 0, the later cards would be invisible but
  // their controls could still take the touches meant for the first card. Whoever switches cards
  // has to change all three as well.
  group.set_alpha(visible ? 1 : 0);
  group.set_interactable(visible);
  group.set_blocks_touches(visible);

  // The header fills the card down to 360: badge from 48 to 144, heading from 168 to 240, help
  // from 248. That is why the first field of each card starts at 384.
  make_badge(card.object(), "Step", std::to_string(step), style::kPrimary, {0.5f, 1.0f}, {0, -48},
             96);
  make_text(card.object(), "Heading", std::move(heading), 168, {kInner, 72}, style::kHeadingSize,
            true, style::kInkOnSurface);
  make_text(card.object(), "Help", std::move(help), 248, {kInner, 112}, style::kCaptionSize, false,
            style::kInkOnSurface);

  // Where this step sits among the three, under the card; it fades with its panel.
  engine::RectTransform& dots =
      make_rect(card.object(), "Progress", {0.5f, 0.0f}, {0, -72}, {3 * 48, 24});
  // The dots start at 12, 60 and 108 in a row 144 wide. Each is 24 wide, so the last ends at 132
  // and 12 stays free on either side. On card 2 only the middle dot has the primary colour.
  for (int i = 1; i <= 3; ++i) {
    engine::RectTransform& dot = make_rect(dots.object(), "Dot" + std::to_string(i), {0, 0.5f},
                                           {static_cast<float>(i - 1) * 48 + 12, 0}, {24, 24});
    add_image(dot.object(), i == step ? style::kPrimary : style::kInkSecondary.with_alpha(0.4f), 12)
        .catches_touches = false;
  }
  return card.object();
}

// Like the other helpers for rows, takes top as a positive distance down from the card's upper
// edge.
engine::TextField& card_field(engine::SceneObject& card, std::string name, std::string caption,
                              std::string placeholder, float top, bool password) {
  return account_kit::make_field(card, std::move(name), std::move(caption), std::move(placeholder),
                                 top, password, true, kInner);
}

engine::Button& card_primary(engine::SceneObject& card, std::string name, std::string text,
                             float top) {
  // The anchor is the card's top centre and y grows upwards, so the distance down is negated.
  return make_primary_button(card, std::move(name), std::move(text), {0.5f, 1.0f}, {0, -top},
                             kInner);
}

}  // namespace

void build_recover_password_screen(engine::Scene& scene) {
  using namespace account_kit;
  engine::SceneObject& content = make_screen(scene, "RecoverPasswordCanvas");
  auto& ui = content.add_component<screens::RecoverPasswordUI>();
  ui.exitButton = &make_title_bar(content, "RECUPERAR SENHA");

  // All cards hang from the top of this area and so share one upper edge, although the last is
  // taller. That one needs 1040 plus 72 for its dots, 1112 in all, which fits in 1200.
  engine::RectTransform& area =
      make_rect(content, "Panels", {0.5f, 1.0f}, {0, -(kTitleBarHeight + 72)}, {kCardWidth, 1200});

  engine::SceneObject& send = make_step_card(
      area.object(), "SendCode", 1, "ESQUECEU A SENHA?",
      "Informe o e-mail da sua conta. Enviaremos um código para você criar uma nova senha.", 988,
      true);
  // make_step_card has put the group on the card, so the lookup finds it; the same holds for the
  // other two cards.
  ui.sendCodeCanvasGroup = send.get_component<engine::CanvasGroup>();
  ui.emailInputField = &card_field(send, "EmailField", "E-MAIL", "seu@email.com", 384, false);
  ui.sendButton = &card_primary(send, "SendButton", "ENVIAR CÓDIGO", 612);
  ui.emailInputField->character_limit = kEmailLimit;
  // The button and field pointers are dereferenced here, so both must be assigned first.
  submit_with(*ui.sendButton, {ui.emailInputField});
  ui.hasCodeButton =
      &make_secondary_button(send, "HasCodeButton", "JÁ TENHO UM CÓDIGO", 780, kInner, true);

  engine::SceneObject& write = make_step_card(
      area.object(), "WriteCode", 2, "DIGITE O CÓDIGO",
      "Confira sua caixa de entrada e digite o código que enviamos para o seu e-mail.", 988, false);
  ui.writeCodeCanvasGroup = write.get_component<engine::CanvasGroup>();
  // The placeholder shows the expected shape: three groups of four characters, 12 without the
  // dashes.
  ui.codeInputField = &card_field(write, "CodeField", "CÓDIGO", "XXXX-XXXX-XXXX", 384, false);
  ui.codeInputField->character_limit = 14;  // the e-mailed code with its two dashes
  ui.checkCodeButton = &card_primary(write, "CheckCodeButton", "CONTINUAR", 612);
  submit_with(*ui.checkCodeButton, {ui.codeInputField});
  ui.resendButton =
      &make_secondary_button(write, "ResendButton", "REENVIAR CÓDIGO", 780, kInner, true);

  engine::SceneObject& change =
      make_step_card(area.object(), "ChangePassword", 3, "NOVA SENHA",
                     "Escolha a nova senha e repita-a para confirmar.", 1040, false);
  ui.changePasswordCanvasGroup = change.get_component<engine::CanvasGroup>();
  ui.newPasswordInputField =
      &card_field(change, "NewPasswordField", "NOVA SENHA", "Nova senha", 384, true);
  // The second field follows one field block and a gap of 24 below the first, which pushes this
  // card's button down to 832 from the 612 of the others.
  ui.confirmPasswordInputField = &card_field(change, "ConfirmPasswordField", "CONFIRMAR SENHA",
                                             "Repita a nova senha", 384 + kFieldBlock + 24, true);
  ui.changeButton = &card_primary(change, "ChangeButton", "ALTERAR SENHA", 832);
  ui.newPasswordInputField->character_limit = kPasswordLimit;
  // Both fields share one limit; with different limits a long password could not be repeated in
  // full.
  ui.confirmPasswordInputField->character_limit = kPasswordLimit;
  submit_with(*ui.changeButton, {ui.newPasswordInputField, ui.confirmPasswordInputField});

  make_footer_brand(content);
  add_click_sounds(content);
  // The constructor is given the UI's address, so this stays after the last assignment to ui.
  content.add_component<screens::RecoverPasswordController>(&ui);
}

}  // namespace scenes
