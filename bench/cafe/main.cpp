// One café frame with the three cards tracked: the camera films the virtual table and tracks on
// its worker, and the main thread polls the reports, anchors the pieces, steps the physics and
// draws the camera picture with the pieces over it at 1080x1920, timed by the wall clock and as the
// main thread's own processor time (which the worker cannot add to, even on a shared core). Next
// to it, the physics step alone with the three pieces and with 100 bodies, each against the bare
// overlap tests of the same areas.
#include <sched.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <random>
#include <thread>
#include <vector>

#include "bench/support/bench_line.h"
#include "bench/support/bench_timing.h"
#include "bench/support/game_harness.h"
#include "bench/support/surface_reference.h"
#include "engine/ar/camera_service.h"
#include "engine/core/scene.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/world_shape.h"
#include "engine/render/ui_renderer.h"
#include "games/cafe/line.h"

namespace {

using Clock = std::chrono::steady_clock;

// The calling thread's own processor time: what the main thread spent, whatever else ran on
// its core meanwhile (the tracker's threads, other programs).
double thread_cpu_ms() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

bool all_dealt(engine::testing::Harness& h) {
  for (const char* card : {"xicara", "bule", "grao"}) {
    auto* line = h.component<Line>(std::string("Game_Cafe:") + card);
    if (!line || line->Id() < 0) return false;
  }
  return true;
}

// The same pairs the world tests, on shapes worked out beforehand: what any contact step costs.
double bare_pairs_ms(const std::vector<engine::Collider*>& areas) {
  std::vector<engine::WorldShape> shapes;
  for (const engine::Collider* c : areas) shapes.push_back(c->world_shape());
  volatile int touching = 0;
  return bench::best_ms(7, 200, [&] {
    int n = 0;
    for (std::size_t i = 0; i < shapes.size(); ++i)
      for (std::size_t j = i + 1; j < shapes.size(); ++j)
        n += engine::overlaps(shapes[i], shapes[j]);
    touching = touching + n;
  });
}

std::vector<engine::Collider*> areas_of(engine::Scene& scene) {
  std::vector<engine::Collider*> out;
  for (const auto& root : scene.roots()) root->collect_components_in_children(out);
  return out;
}

}  // namespace

int main() {
  bench::GameHarness game;
  engine::testing::Harness& harness = *game.harness;
  engine::CameraService::set_choice({});  // the virtual table, tracked on the camera's worker
  engine::Scene* cafe = harness.scenes().load_now("Game_Cafe", engine::LoadMode::Single);
  engine::UiRenderer& renderer = game.ui->renderer();

  // Play frames in real time until the tracker has found every card.
  const auto give_up = Clock::now() + std::chrono::seconds(20);
  while (!all_dealt(harness) && Clock::now() < give_up) {
    harness.advance_frames(1);
    renderer.draw_frame();
    std::this_thread::sleep_for(std::chrono::milliseconds(16));
  }
  if (!all_dealt(harness)) {
    std::fprintf(stderr, "bench cafe: the tracker did not find the three cards\n");
    return 1;
  }
  std::vector<double> frames, cpu;
  for (int i = 0; i < 240; ++i) {
    const auto t0 = Clock::now();
    const double c0 = thread_cpu_ms();
    harness.advance_frames(1);
    renderer.draw_frame();
    cpu.push_back(thread_cpu_ms() - c0);
    frames.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
    std::this_thread::sleep_for(std::chrono::milliseconds(8));  // the worker's share of a frame
  }
  const double frame = bench::median(frames);
  const double frame_cpu = bench::median(cpu);
  cpu_set_t allowed;
  CPU_ZERO(&allowed);
  if (sched_getaffinity(0, sizeof allowed, &allowed) == 0 && CPU_COUNT(&allowed) < 2)
    std::fprintf(stderr,
                 "bench cafe: one core only: the wall clock counts the tracker's share of it; the "
                 "main thread's processor time does not\n");
  const double fill = bench::fill_and_copy_ms(renderer.pixels());

  auto* world = harness.component<engine::PhysicsWorld>("Game_Cafe:Puzzle");
  const double pieces = bench::best_ms(7, 200, [&] { world->Step(); });
  const double pieces_bare = bare_pairs_ms(areas_of(*cafe));

  // 100 bodies, each a box or a sphere, scattered so that some touch.
  harness.scenes().register_builder("Bodies", [](engine::Scene& s) {
    s.create_object("Physics").add_component<engine::PhysicsWorld>();
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> at(-1.0f, 1.0f);
    for (int i = 0; i < 100; ++i) {
      engine::SceneObject& o = s.create_object("Body" + std::to_string(i));
      o.local_position = {at(rng), at(rng), at(rng) * 0.2f};
      o.local_rotation = engine::Quat::axis_angle({at(rng), at(rng), 1}, at(rng) * 90);
      if (i % 2) {
        o.add_component<engine::BoxTrigger>().size = {0.15f, 0.1f, 0.05f};
      } else {
        o.add_component<engine::SphereTrigger>().radius = 0.06f;
      }
    }
  });
  engine::Scene* bodies = harness.scenes().load_now("Bodies", engine::LoadMode::Single);
  harness.advance_frames(1);
  auto* many = bodies->find("Physics")->get_component<engine::PhysicsWorld>();
  const double hundred = bench::best_ms(7, 50, [&] { many->Step(); });
  const double hundred_bare = bare_pairs_ms(areas_of(*bodies));
  engine::CameraService::set_choice({});

  bench::print_line("cafe_frame_main_thread", frame, fill, "ms", bench::Target::value("<=", 6), 3);
  bench::print_line("cafe_frame_main_thread_cpu", frame_cpu, fill, "ms",
                    bench::Target::value("<=", 6), 3);
  bench::print_line("cafe_physics_step_3_pieces", pieces, pieces_bare, "ms",
                    bench::Target::value("<=", 0.05), 4);
  bench::print_line("physics_step_100_bodies", hundred, hundred_bare, "ms",
                    bench::Target::ratio("<=", 3), 4);
  return 0;
}
