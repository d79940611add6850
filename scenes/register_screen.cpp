/*
 * Lays out the sign-up form from top to bottom and connects it to its logic. Each control is made
 * by a shared kit function and its address is stored in the RegisterUI component, which the
 * controller added at the end receives. Vertical positions are compile-time sums, each built on
 * the one before, so changing an early offset moves what follows it.
 */
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text_field.h"
#include "engine/ui/toggle.h"
#include "scenes/account_screen_kit.h"
#include "scenes/account_screens.h"
#include "scenes/style.h"
#include "scenes/ui_kit.h"
#include "screens/account/register_controller.h"
#include "screens/account/register_ui.h"

namespace scenes {

void build_register_screen(engine::Scene& scene) {
  using namespace account_kit;
  engine::SceneObject& content = make_screen(scene, "RegisterCanvas");

  auto& ui = content.add_component<screens::RegisterUI>();
  ui.exitButton = &make_title_bar(content, "CRIAR CONTA");
  make_text(content, "Intro", "Preencha seus dados para começar a rota.", 168, {kFormWidth, 64},
            style::kBodySize, false, style::kInkSecondary);

  constexpr float kFirst = 264;
  // One field block plus a gap of 24. The fields start at 264, 264 + kStep and so on, and the
  // button top counts four steps, so a fifth field needs that factor raised too.
  constexpr float kStep = kFieldBlock + 24;
  ui.nameInputField = &make_field(content, "NameField", "NOME", "Seu nome", kFirst, false);
  ui.phoneInputField =
      &make_field(content, "PhoneField", "TELEFONE", "(11) 90000-0000", kFirst + kStep, false);
  ui.emailInputField =
      &make_field(content, "EmailField", "E-MAIL", "seu@email.com", kFirst + 2 * kStep, false);
  ui.passwordInputField =
      &make_field(content, "PasswordField", "SENHA", "Crie uma senha", kFirst + 3 * kStep, true);

  constexpr float kCreateTop = kFirst + 4 * kStep + 24;
  ui.createButton = &make_primary_button(content, "CreateButton", "CRIAR CONTA", {0.5f, 1.0f},
                                         {0, -kCreateTop}, kFormWidth);
  ui.nameInputField->character_limit = kNameLimit;
  ui.phoneInputField->character_limit = kPhoneLimit;
  ui.emailInputField->character_limit = kEmailLimit;
  ui.passwordInputField->character_limit = kPasswordLimit;
  submit_with(*ui.createButton,
              {ui.nameInputField, ui.phoneInputField, ui.emailInputField, ui.passwordInputField});
  // Every registration states that the terms were accepted, so the player is told so here.
  constexpr float kNoteTop = kCreateTop + style::kButtonHeight + 32;
  make_text(content, "TermsNote", "Ao criar a conta, você aceita os termos de uso.", kNoteTop,
            {kFormWidth, 56}, style::kCaptionSize, false, style::kInkSecondary);

  // The terms row is authored in full; the screen hides it when it opens, and it sits last so
  // that hiding it leaves no gap in the form.
  constexpr float kTermsTop = kNoteTop + 88;
  // Half of the width the form leaves free: 1080 less two margins of 48 is 984, and the form width
  // comes off that.
  constexpr float kLeft = (1080 - 2 * style::kSafeMargin - kFormWidth) / 2;
  ui.termsToggle = &make_check_box(content, "TermsToggle", kTermsTop, kLeft);
  engine::Button& terms =
      make_link(content, "TermsButton", "Li e aceito os termos de uso", kTermsTop,
                {kFormWidth - 104, 72}, style::kInkSecondary, style::kCaptionSize);
  // Half of the 104 units taken off the link's width, so a centred link keeps its right edge and
  // frees room on the left for the check box.
  terms.object().get_component<engine::RectTransform>()->anchored_position.x = 52;
  ui.termsButton = &terms;

  make_footer_brand(content);
  add_click_sounds(content);
  // Added last, when every pointer in ui has been set.
  content.add_component<screens::RegisterController>(&ui);
}

}  // namespace scenes
