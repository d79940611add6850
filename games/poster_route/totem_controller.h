#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "games/poster_route/all_questions.h"
#include "games/poster_route/all_route.h"
#include "rewards/modal_reward.h"

namespace shell {
class Swipe;
}
class AllRewards;
class TotemUI;

// Runs the poster route in "Game_Totem_Swipe": the rules of the route, the quiz and its
// rewards. All progress lives in stored settings ("CurrentCharacter", "{0}-Questions"), so it
// survives leaving the scene and restarting; the scanned poster arrives as a ScanData.
class TotemController : public engine::Component {
 public:
  static constexpr const char* kCurrentCharacterKey = "CurrentCharacter";
  static constexpr int kCharacterCount = 3;
  static constexpr int kLastRouteIndex = 3;
  static std::string QuestionsKey(int character);

  std::vector<shell::Swipe*> quizSwipes;
  TotemUI* totemUI = nullptr;
  AllQuestions allQuestions;
  std::shared_ptr<AllRewards> allRewards;
  AllRoute allRoutes;
  std::int32_t currentTotem = 0;
  // Why the authored data cannot be played (file and entry named); empty when it can. Set by
  // the scene builder from the load-time checks; a route that fails them is never started.
  std::vector<std::string> dataErrors;

  // Public for the scene's tests; the screens reach them through the callbacks.
  void OnMorvainButtonClick();
  void OnTeshkoButtonClick();
  void OnPyrelleButtonClick();
  void OnSelectCharacterButtonClick();
  void OnCompletePoster();
  void GoToNextPoster(bool immediate);
  std::int32_t GetCurrentRouteIndex() const;
  std::int32_t GetCurrentTotem() const;
  void OnOpenScanButtonClick();
  void OnScan(std::int32_t totem);
  void OpenQuiz(bool immediate);
  std::vector<ModalReward> GetRewardsByTotem(std::int32_t totem, std::int32_t currentCharacter);
  void OnAnswerButtonClick(bool isCorrectAnswer);
  void OnExitButtonClick();

 protected:
  void on_start() override;

 private:
  void SelectCharacter(int character);
  // The stored character, or 0 (logged) when the stored value is not a character.
  int CurrentCharacter() const;
  static void ShowNotification(const std::string& message, std::function<void()> onClose = {},
                               bool success = false);
};
