/*
 * Connects the route's buttons to the controller's callbacks and fades between its four screens.
 * Initialize stores the callbacks and questions that the listeners and CloseAllQuestions read
 * later, so it has to run before the screens are used. SelectScreen restarts one routine that
 * fades everything out and then the chosen screen in, so the latest request wins. Questions are
 * shown and hidden separately, by switching their tip groups.
 */
#include "games/poster_route/totem_ui.h"

#include <string>

#include "engine/core/routine_waits.h"
#include "engine/core/scene_object.h"
#include "engine/core/tween_runner.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/ui_tweens.h"
#include "games/poster_route/question_ui.h"

namespace {

void call(const std::function<void()>& f) {
  if (f) f();
}

}  // namespace

std::string TotemUI::MessageFor(std::int32_t nextPoster) {
  return "Vá ao poster número " + std::to_string(nextPoster);
}

// Meant to run once, as each call adds another set of listeners. The parameters are stored first
// because CloseAllQuestions and the listeners read them from the member.
void TotemUI::Initialize(TotemSelectCharacterUI_Parameters p) {
  parameters = std::move(p);
  CloseAllQuestions();
  auto wire_character = [this](CharacterButton& b,
                               std::function<void()> TotemSelectCharacterUI_Parameters::*cb) {
    if (!b.button) return;
    // Holding b by reference works because the three CharacterButtons are members of this object.
    // The callback is looked up in parameters at press time, and it runs before the highlight
    // changes.
    b.button->add_listener([this, &b, cb] {
      call(parameters.*cb);
      SelectCharacterAnimation(b);
    });
  };
  wire_character(morvainButton, &TotemSelectCharacterUI_Parameters::OnMorvainButtonClick);
  wire_character(teshkoButton, &TotemSelectCharacterUI_Parameters::OnTeshkoButtonClick);
  wire_character(pyrelleButton, &TotemSelectCharacterUI_Parameters::OnPyrelleButtonClick);
  if (selectCharacterButton)
    selectCharacterButton->add_listener([this] { call(parameters.OnSelectCharacterButtonClick); });
  if (openScanButton)
    openScanButton->add_listener([this] { call(parameters.OnOpenScanButtonClick); });
  // Highlights Morvain without calling the callback, which would reset stored progress each time
  // the scene opens.
  SelectCharacterAnimation(morvainButton);
  if (exitButton) exitButton->add_listener([this] { call(parameters.OnExitButtonClick); });
  for (const auto& character : parameters.allQuestions.characterQuestions) {
    for (QuestionUI* question : character.questions) {
      if (!question) continue;
      for (engine::Button* answer : question->answerButtons) {
        if (!answer) continue;
        // Decided here, once: changing correctButton after Initialize has no effect on the
        // listener.
        const bool correct = answer == question->correctButton;
        answer->add_listener([this, correct] {
          if (parameters.OnAnswerButtonClick) parameters.OnAnswerButtonClick(correct);
        });
      }
    }
  }
}

// Fades the background between alpha 0 and 1, keeping its colour, and the button's group between
// kDimmedAlpha and 1, so an unselected character stays visible at 0.3.
void TotemUI::SetEnabledButtonByState(const CharacterButton& b, bool state) {
  engine::TweenOptions options;
  options.link = &object();
  if (b.background) {
    engine::Image* image = b.background;
    const engine::Color from = image->color;
    engine::Color to = from;
    to.a = state ? 1.0f : 0.0f;
    engine::tween_color(
        from, to, kHighlightSeconds, [image](engine::Color c) { image->color = c; }, options);
  }
  if (b.canvasGroup)
    engine::tween_alpha(*b.canvasGroup, state ? 1.0f : kDimmedAlpha, kHighlightSeconds);
}

void TotemUI::SelectCharacterAnimation(const CharacterButton& selected) {
  SetEnabledButtonByState(morvainButton, false);
  SetEnabledButtonByState(teshkoButton, false);
  SetEnabledButtonByState(pyrelleButton, false);
  // Has to come last, because the selected button is also among the three just dimmed.
  SetEnabledButtonByState(selected, true);
}

void TotemUI::SelectScreen(TotemScreen selectedScreen, bool immediate) {
  // Without the stop, an earlier switch still waiting for its fade-out would go on to bring its
  // own screen in over the new one.
  selectScreenRoutine.stop();
  selectScreenRoutine = start_routine(OnSelectScreen(selectedScreen, immediate));
}

// Two steps of kSwitchSeconds each: everything fades out, then the chosen screen fades in, so a
// normal switch takes 1 s. An immediate one uses zero-length fades with one frame between them.
engine::Routine TotemUI::OnSelectScreen(TotemScreen selectedScreen, bool immediate) {
  // Tweens left from an interrupted switch would otherwise keep changing the same alphas.
  for (auto* t : {&selectCharacterTween, &goToPosterTween, &quizTween, &scannerTween,
                  &backgroundCharacterTween})
    t->kill();
  // Both arrays follow the order of the TotemScreen values: Quiz is 2, so entry 2 must be the quiz
  // group and its tween.
  engine::CanvasGroup* groups[] = {selectCharacterCanvasGroup, goToPosterCanvasGroup,
                                   quizCanvasGroup, scannerCanvasGroup};
  engine::TweenHandle* tweens[] = {&selectCharacterTween, &goToPosterTween, &quizTween,
                                   &scannerTween};
  for (auto* g : groups)
    if (g) g->object().set_active(true);
  const double d = immediate ? 0.0 : kSwitchSeconds;
  // No screen takes touches while the fades run; the chosen one gets them back below. The screens
  // are stacked and all active, so an invisible one could otherwise catch touches meant for
  // another.
  for (auto* g : groups)
    if (g) g->set_blocks_touches(false);
  for (int i = 0; i < 4; ++i)
    if (groups[i]) *tweens[i] = engine::tween_alpha(*groups[i], 0.0f, d);
  // Brings the background back in case the scanner screen had hidden it.
  if (backgroundCanvasGroup)
    backgroundCharacterTween = engine::tween_alpha(*backgroundCanvasGroup, 1.0f, d);
  if (d > 0)
    co_await engine::wait_seconds(d);
  else
    co_await engine::next_frame();
  const int index = static_cast<int>(selectedScreen);
  // A value outside the array or a group that is not set ends the switch here, with the other
  // screens faded out.
  if (index < 0 || index > 3 || !groups[index]) co_return;
  groups[index]->set_blocks_touches(true);
  *tweens[index] = engine::tween_alpha(*groups[index], 1.0f, d);
  if (selectedScreen == TotemScreen::Scanner && backgroundCanvasGroup)
    backgroundCharacterTween = engine::tween_alpha(*backgroundCanvasGroup, 0.0f, d);
}

void TotemUI::SetTextboxMessage(std::int32_t nextPoster) {
  if (messageText) messageText->set_text(MessageFor(nextPoster));
}

// Adds to what is showing and hides nothing; GoToNextPoster closes the previous question first.
void TotemUI::OpenQuestion(QuestionUI* question) {
  if (question && question->tipGroup) question->tipGroup->set_active(true);
}

// Goes through the questions of all characters, so it also works after the chosen character has
// changed.
void TotemUI::CloseAllQuestions() {
  for (const auto& character : parameters.allQuestions.characterQuestions)
    for (QuestionUI* question : character.questions)
      if (question && question->tipGroup) question->tipGroup->set_active(false);
}
