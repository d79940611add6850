#pragma once

#include <memory>

#include "engine/core/component.h"
#include "engine/core/connection.h"
#include "engine/core/routine.h"

class AllRewards;
class Lines;
class UIController;

// Turns the solved puzzle into the café rewards: unlocks them all first, then shows them in
// the reward modal, then a congratulation notice, then goes back to the main menu.
// The modal waits until the pieces have snapped together and glowed (the snap takes 0.5 s,
// the glow peaks at 0.15 s and settles by 0.8 s), so the player sees the phrase close before
// the panel covers it. Unlocking does not wait.
class WordsArController : public engine::Component {
 public:
  static constexpr double kRewardDelaySeconds = 0.8;
  static constexpr const char* kFinishedMessage =
      "PARABÉNS!\n\nVOCÊ CONCLUIU ESTE GAME. AGORA VÁ AO STAND DO MORVAIN PARA DESBLOQUEAR NOVOS "
      "STICKERS.";

  std::shared_ptr<AllRewards> allRewards;
  UIController* uiController = nullptr;
  ::Lines* lines = nullptr;

  void OnFinish();

 protected:
  void on_enable() override;
  void on_disable() override;

 private:
  engine::Routine ShowRewards();

  engine::Connection finished_;
};
