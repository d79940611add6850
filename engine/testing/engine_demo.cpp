// Headless demonstration of the engine: a scene with a routine and a tween that loads a
// second scene additively, all on the simulated clock, printing what happens.
#include <cstdio>
#include <string>

#include "engine/core/component.h"
#include "engine/core/routine_waits.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/core/tween_runner.h"

namespace {

using engine::Routine;

// The cast is needed to call `time()` through a const reference; the clock is only read here.
void say(const engine::Runtime& rt, const std::string& what) {
  auto& t = const_cast<engine::Runtime&>(rt).time();
  std::printf("[frame %3lld, %5.2f s] %s\n", static_cast<long long>(t.frame_count()), t.time(),
              what.c_str());
}

// Runs the demo's steps as one routine, which gives control back at each `co_await` and goes on in
// a later step of the runtime. `main` learns that it has ended from `done`.
class Director : public engine::Component {
 protected:
  void on_start() override { start_routine(Run()); }

  Routine Run() {
    auto& rt = engine::Runtime::current();
    say(rt, "director starts; waiting half a second");
    co_await engine::wait_seconds(0.5);
    say(rt, "sliding the card from x=0 to x=10 over 1 s (out-back ease)");
    engine::TweenOptions options;
    options.ease = engine::Ease::OutBack;
    co_await engine::tween_position(object(), {10, 0, 0}, 1.0, options);
    say(rt, "card arrived at x=" + std::to_string(object().local_position.x));
    auto load = rt.scenes().load_async("Extras", engine::LoadMode::Additive);
    // Activation is held back before the polling loop starts, and allowed again before the load
    // itself is awaited, so the output shows loading and activation as separate moments.
    load->set_allow_activation(false);
    while (load->progress() < 0.9f) co_await engine::next_frame();
    say(rt, "second scene reached 0.9; allowing activation");
    load->set_allow_activation(true);
    co_await *load;
    std::string names;
    for (auto* s : rt.scenes().loaded_scenes()) names += " " + s->name();
    say(rt, "loaded scenes:" + names);
    // Set last, because `main` stops stepping the runtime once it sees this.
    done = true;
  }

 public:
  bool done = false;
};

// Its line in the output marks when the additive scene comes alive.
class Greeter : public engine::Component {
 protected:
  void on_wake() override { say(engine::Runtime::current(), "extras scene woke its greeter"); }
};

}  // namespace

int main() {
  engine::Runtime rt;
  // Builders are registered under the names that the loads ask for, so both must be in place
  // before the first load.
  rt.scenes().register_builder(
      "Stage", [](engine::Scene& s) { s.create_object("Card").add_component<Director>(); });
  rt.scenes().register_builder(
      "Extras", [](engine::Scene& s) { s.create_object("Greeter").add_component<Greeter>(); });
  rt.scenes().load_now("Stage", engine::LoadMode::Single);
  // The pointer is used until the end of `main`; the second scene is loaded additively, so Stage
  // and its card stay loaded.
  auto* director = rt.scenes().find_object("Card")->get_component<Director>();
  int frames = 0;
  // The cap of 600 steps at 1/60 s is 10 simulated seconds, well over the 1.5 s of wait and tween,
  // and ends the loop if the routine stalls.
  while (!director->done && frames < 600) {
    rt.step(1.0 / 60.0);
    ++frames;
  }
  say(rt, director->done ? "demo finished" : "demo did not finish in time");
  return director->done ? 0 : 1;
}
