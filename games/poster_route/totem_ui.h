#pragma once

#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/routine.h"
#include "engine/core/tween.h"
#include "games/poster_route/character_button.h"
#include "games/poster_route/totem_screen.h"
#include "games/poster_route/totem_select_character_ui_parameters.h"

namespace engine {
class Button;
class CanvasGroup;
class Label;
}  // namespace engine

class QuestionUI;

// The route screens: four screens stacked in one canvas (character selection, go to poster,
// quiz, scanner) over a background, switched with cross-fades. Holds no rules: every button
// goes to the route controller through the callbacks given to Initialize.
class TotemUI : public engine::Component {
 public:
  static constexpr double kSwitchSeconds = 0.5;
  static constexpr double kHighlightSeconds = 0.3;
  static constexpr float kDimmedAlpha = 0.3f;

  engine::Button* exitButton = nullptr;
  engine::CanvasGroup* backgroundCanvasGroup = nullptr;
  engine::CanvasGroup* selectCharacterCanvasGroup = nullptr;
  engine::Button* selectCharacterButton = nullptr;
  CharacterButton morvainButton;
  CharacterButton teshkoButton;
  CharacterButton pyrelleButton;
  engine::CanvasGroup* goToPosterCanvasGroup = nullptr;
  engine::Label* messageText = nullptr;
  engine::Button* openScanButton = nullptr;
  engine::CanvasGroup* quizCanvasGroup = nullptr;
  engine::CanvasGroup* scannerCanvasGroup = nullptr;

  void Initialize(TotemSelectCharacterUI_Parameters parameters);
  void SelectScreen(TotemScreen selectedScreen, bool immediate);
  void SetTextboxMessage(std::int32_t nextPoster);
  void OpenQuestion(QuestionUI* question);
  void CloseAllQuestions();

  static std::string MessageFor(std::int32_t nextPoster);

 private:
  void SelectCharacterAnimation(const CharacterButton& selectedButton);
  void SetEnabledButtonByState(const CharacterButton& characterButton, bool state);
  engine::Routine OnSelectScreen(TotemScreen selectedScreen, bool immediate);

  TotemSelectCharacterUI_Parameters parameters;
  engine::RoutineHandle selectScreenRoutine;
  engine::TweenHandle selectCharacterTween;
  engine::TweenHandle goToPosterTween;
  engine::TweenHandle quizTween;
  engine::TweenHandle scannerTween;
  engine::TweenHandle backgroundCharacterTween;
};
