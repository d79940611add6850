#pragma once

#include <cstdint>
#include <functional>

#include "games/poster_route/all_questions.h"

// The route controller's callbacks for the route screens; any may be empty.
struct TotemSelectCharacterUI_Parameters {
  std::function<void()> OnMorvainButtonClick;
  std::function<void()> OnTeshkoButtonClick;
  std::function<void()> OnPyrelleButtonClick;
  std::function<void()> OnSelectCharacterButtonClick;
  std::function<void()> OnOpenScanButtonClick;
  std::function<void(bool)> OnAnswerButtonClick;
  std::function<void(std::int32_t)> OnScan;
  std::function<void()> OnExitButtonClick;
  AllQuestions allQuestions;
};
