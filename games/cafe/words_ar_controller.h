#pragma once

#include <memory>

#include "engine/core/component.h"
#include "engine/core/connection.h"

class AllRewards;
class Lines;
class UIController;

// Turns the solved puzzle into the café rewards: unlocks them all first, then shows them in
// the reward modal, then a congratulation notice, then goes back to the main menu.
class WordsArController : public engine::Component {
 public:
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
  engine::Connection finished_;
};
