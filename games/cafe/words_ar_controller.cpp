#include "games/cafe/words_ar_controller.h"

#include <vector>

#include "engine/core/routine_waits.h"
#include "engine/log/log.h"
#include "engine/ui/canvas_group.h"
#include "foundation/data_controller.h"
#include "games/cafe/lines.h"
#include "rewards/all_rewards.h"
#include "rewards/modal_rewards.h"
#include "shell/fade_manager.h"
#include "shell/modal_manager.h"
#include "shell/modal_name.h"
#include "shell/notification.h"
#include "shell/raycast_canvas_manager.h"
#include "shell/scene_name.h"

namespace {

// A fade holds the input blocker and leaves the overlay covering the screen while the next
// scene loads.
bool ScreenChanging() {
  const auto* fade = shell::FadeManager::instance;
  return shell::RaycastCanvasManager::IsBlocking() ||
         (fade && fade->fadeBackground && fade->fadeBackground->alpha() > 0);
}

}  // namespace

void WordsArController::on_enable() {
  if (lines) finished_ = lines->Finished.Subscribe([this] { OnFinish(); });
}

void WordsArController::on_disable() {
  finished_.reset();
}

void WordsArController::OnFinish() {
  if (!allRewards) {
    engine::log::error("café game: no reward catalogue; the solved puzzle unlocks nothing");
    allRewards = std::make_shared<AllRewards>();
  }
  AllRewards& catalogue = *allRewards;
  // Every flag is written before anything is shown, so the rewards stay whatever the modals do.
  catalogue.SaveDigitalPrint(9);
  catalogue.SaveDigitalPrint(10);
  auto print = catalogue.SaveDigitalPrint(11);
  auto clip = [&catalogue](std::size_t k) -> std::shared_ptr<engine::VideoClip> {
    return k < catalogue.videos.size() ? catalogue.videos[k].video() : nullptr;
  };
  std::vector<ModalReward> rewards;
  rewards.push_back({ModalRewardType::Wallpaper, print, nullptr});
  rewards.push_back({ModalRewardType::Sticker, catalogue.SaveSticker(9), nullptr});
  rewards.push_back({ModalRewardType::Sticker, catalogue.SaveSticker(10), nullptr});
  rewards.push_back({ModalRewardType::AnimatedSticker, catalogue.SaveAnimatedSticker(9), clip(9)});
  rewards.push_back(
      {ModalRewardType::AnimatedSticker, catalogue.SaveAnimatedSticker(10), clip(10)});
  Tavrix::DataController::Add(ModalRewards{std::move(rewards)});
  start_routine(ShowRewards());
}

engine::Routine WordsArController::ShowRewards() {
  co_await engine::wait_seconds(kRewardDelaySeconds);
  // A player who pressed back meanwhile is leaving: a modal opened into that fade would
  // outlive its screen, so wait it out (the rewards are unlocked already, and this routine
  // ends with the scene when it goes).
  co_await engine::wait_until([] { return !ScreenChanging(); });
  shell::ModalManager::OpenModal(shell::ModalName::Modal_Reward, true, {}, [] {
    Tavrix::DataController::Add(shell::Notification{kFinishedMessage, true});
    shell::ModalManager::OpenModal(shell::ModalName::Modal_Notification, true, {}, [] {
      shell::FadeManager::LoadScene(shell::SceneName::MainMenu, engine::LoadMode::Single, {}, {},
                                    0.5f, 0.5f, false);
    });
  });
}
