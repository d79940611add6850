// One software-rendered 1080x1920 frame of the authored sign-in screen with the notification
// modal open over it (backdrop, panel with shadow, wrapped message, button), next to one
// full-surface fill and copy measured in the same run.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "bench/support/bench_timing.h"
#include "bench/support/game_bench.h"
#include "bench/support/surface_reference.h"

#include "bench/support/bench_line.h"
#include "engine/render/ui_renderer.h"
#include "engine/testing/harness.h"
#include "engine/testing/ui_driver.h"
#include "foundation/data_controller.h"
#include "scenes/register_all_scenes.h"
#include "shell/modal_manager.h"
#include "shell/notification.h"

namespace {

using bench::best_ms;

}  // namespace

int main() {
  // Without the generated logo the frame measured would be a different one.
  bench::GameBench game(GAME_SOURCE_DIR, GAME_BINARY_DIR);
  engine::testing::Harness& harness = game.harness;
  engine::testing::UiDriver& ui = game.ui;
  harness.scenes().load_now("Splash", engine::LoadMode::Single);
  harness.advance_seconds(5);  // through the splash into the sign-in screen
  Tavrix::DataController::Add(
      shell::Notification{"PÔSTER INCORRETO! PROCURE O PÔSTER NÚMERO 3 NO MAPA DA ROTA."});
  shell::ModalManager::OpenModal("Modal_Notification");
  harness.advance_seconds(1.5);  // the panel and the backdrop have finished animating
  engine::UiRenderer& renderer = ui.renderer();
  for (int i = 0; i < 10; ++i) renderer.draw_frame();  // fonts opened, text cached

  const double frame = best_ms(7, 40, [&] { renderer.draw_frame(); });

  const double reference = bench::fill_and_copy_ms(renderer.pixels());
  // A screenshot of the measured frame, to compare renderer changes pixel by pixel.
  renderer.draw_frame();
  if (const char* out = std::getenv("BENCH_SHELL_PNG")) renderer.save_png(out);

  bench::print_line("shell_notification_frame", frame, reference, "ms",
                    bench::Target::ratio("<=", 2), 3);
  return 0;
}
