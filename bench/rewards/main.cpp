// The collection's two figures, on one core at 1080x1920:
// - the sticker screen with every cell unlocked and all 11 animated cells playing, ms per frame
//   (the frame step and its drawing), next to the same screen with every clip paused;
// - the reward modal opened with the café game's five rewards: ms from the open request to its
//   first drawn frame (scene load, layout, first clip frames and the draw), next to one frame
//   of the screen under it.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "bench/support/bench_line.h"
#include "bench/support/bench_timing.h"
#include "bench/support/game_bench.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/render/ui_renderer.h"
#include "engine/testing/harness.h"
#include "engine/testing/ui_driver.h"
#include "engine/ui/video_player_component.h"
#include "foundation/data_controller.h"
#include "rewards/all_rewards.h"
#include "rewards/modal_rewards.h"
#include "rewards/reward_unlock.h"
#include "scenes/manager_templates.h"
#include "scenes/register_all_scenes.h"
#include "shell/initialize_project.h"
#include "shell/modal_manager.h"
#include "shell/modal_name.h"

namespace {

using bench::best_ms;

std::vector<engine::VideoPlayerComponent*> players(engine::testing::Harness& harness) {
  std::vector<engine::VideoPlayerComponent*> out;
  for (engine::Scene* scene : harness.scenes().live_scenes())
    for (const auto& root : scene->roots()) root->collect_components_in_children(out);
  return out;
}

}  // namespace

int main() {
  bench::GameBench game(GAME_SOURCE_DIR, GAME_BINARY_DIR);
  engine::testing::Harness& harness = game.harness;
  engine::testing::UiDriver& ui = game.ui;
  harness.scenes().register_builder("Boot", [](engine::Scene& scene) {
    scene.create_object("InitializeProject")
        .add_component<shell::InitializeProject>(scenes::manager_templates());
  });
  harness.scenes().load_now("Boot", engine::LoadMode::Single);
  harness.advance_frames(1);
  auto catalogue = AllRewards::Load();
  RewardUnlock::Parse("stickers:all", nullptr)->Apply(*catalogue);

  harness.scenes().load_now("StickersDownload", engine::LoadMode::Additive);
  harness.advance_seconds(1);
  engine::UiRenderer& renderer = ui.renderer();
  auto frame = [&] {
    harness.advance_frames(1);
    renderer.draw_frame();
  };
  for (int i = 0; i < 60; ++i) frame();  // every clip frame decoded once, text cached
  const auto cells = players(harness);
  const double playing = best_ms(5, 120, frame);
  for (auto* p : cells) p->player.pause();
  const double still = best_ms(5, 120, frame);
  std::fprintf(stderr, "%zu clips playing\n", cells.size());
  bench::print_line("stickers_screen_all_playing_frame", playing, still, "ms",
                    bench::Target::value("<=", 8), 3);

  // The modal over the sticker screen, opened anew each round.
  harness.scenes().unload_async("StickersDownload");
  harness.advance_frames(2);
  harness.scenes().load_now("MainMenu", engine::LoadMode::Additive);
  harness.advance_seconds(1);
  const double screen = best_ms(5, 30, [&] { renderer.draw_frame(); });
  ModalRewards five;
  five.rewards.push_back({ModalRewardType::Wallpaper, catalogue->digitalPrints[11].texture(), {}});
  for (int i : {9, 10})
    five.rewards.push_back({ModalRewardType::Sticker, catalogue->stickers[i].texture(), {}});
  for (int i : {9, 10})
    five.rewards.push_back({ModalRewardType::AnimatedSticker,
                            catalogue->animatedStickers[i].texture(),
                            catalogue->videos[i].video()});
  std::vector<double> opens;
  for (int round = 0; round < 9; ++round) {
    Tavrix::DataController::Add(five);
    bool laidOut = false;
    const auto t0 = std::chrono::steady_clock::now();
    shell::ModalManager::OpenModal(shell::ModalName::Modal_Reward, true);
    // The first frame that shows the modal: its scene is loaded and its rewards laid out.
    while (!laidOut) {
      harness.advance_frames(1);
      engine::SceneObject* content =
          harness.find("Modal_Reward:ModalCanvas/SafeArea/Content/Panel/Content");
      laidOut = content && !content->children().empty();
    }
    renderer.draw_frame();
    opens.push_back(
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    bool closed = false;
    shell::ModalManager::CloseModal(shell::ModalName::Modal_Reward, true, true,
                                    [&closed] { closed = true; });
    harness.advance_frames(3);
  }
  bench::print_line("reward_modal_open_to_first_frame", bench::median(opens), screen, "ms",
                    bench::Target::value("<=", 50), 3);
  return 0;
}
