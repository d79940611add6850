// One headless frame with 1,000 objects carrying 3 components each, next to the same 3,000
// update calls made from a plain loop (what the frame's bookkeeping is measured against).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

#include "bench/support/bench_timing.h"

#include "bench/support/bench_line.h"
#include "engine/core/component.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"

namespace {

// Gives the additions a result that main prints, so the compiler cannot drop the timed work.
float g_sink = 0;

// The smallest useful component: the engine reaches tick through on_update, while the plain loop
// calls it directly, so both sides do the same arithmetic and differ only in how they get there.
class Spinner : public engine::Component {
 public:
  void tick() {
    angle_ += 0.5f;
    g_sink += angle_;
  }

 protected:
  void on_update() override { tick(); }

 private:
  float angle_ = 0;
};

using Clock = std::chrono::steady_clock;

using bench::median;

}  // namespace

int main() {
  constexpr int kObjects = 1000;
  constexpr int kFrames = 2000;
  engine::Runtime rt;
  rt.scenes().register_builder("Bench", [](engine::Scene& s) {
    for (int i = 0; i < kObjects; ++i) {
      auto& o = s.create_object("o" + std::to_string(i));
      for (int c = 0; c < 3; ++c) o.add_component<Spinner>();
    }
  });
  rt.scenes().load_now("Bench", engine::LoadMode::Single);
  // These frames are not timed, so first-frame work such as starting the new components stays out
  // of the samples.
  for (int i = 0; i < 50; ++i) rt.step(1.0 / 60.0);

  std::vector<double> frame_us;
  for (int i = 0; i < kFrames; ++i) {
    auto t0 = Clock::now();
    rt.step(1.0 / 60.0);
    frame_us.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
  }

  // One heap object per component, 3,000 in all, so one pass makes as many tick calls as one
  // frame.
  std::vector<std::unique_ptr<Spinner>> plain;
  for (int i = 0; i < kObjects * 3; ++i) plain.push_back(std::make_unique<Spinner>());
  std::vector<double> loop_us;
  for (int i = 0; i < kFrames; ++i) {
    auto t0 = Clock::now();
    for (auto& s : plain) s->tick();
    loop_us.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
  }

  // Medians keep a few interrupted frames from shifting the result.
  double frame = median(frame_us);
  double reference = median(loop_us);
  std::printf("(sink %g)\n", static_cast<double>(g_sink > 0));
  bench::print_line("frame_1000x3", frame, reference, "us", bench::Target::ratio("<=", 50));
  return 0;
}
