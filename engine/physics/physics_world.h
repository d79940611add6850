#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/component.h"

namespace engine {

class Collider;

// The contacts of one scene's trigger areas, worked out on every fixed step. Areas are taken
// in hierarchy order and paired first-with-later, so the reports of a step come in the same
// order every run: first the ends of pairs that came apart, in the order they had been found,
// then begins and stays in the order the pairs are found. Each side of a pair hears of it, the
// earlier area first.
class PhysicsWorld : public Component {
 public:
  // One physics step now (the fixed-step hook calls it; benchmarks and tools may too).
  void Step();

  std::size_t touching_count() const { return pairs_.size(); }
  std::int64_t steps() const { return steps_; }

 protected:
  void on_enable() override;
  void on_disable() override;

 private:
  struct Pair {
    long long a;
    long long b;
    bool operator==(const Pair&) const = default;
  };
  void gather();

  int hook_ = 0;
  long long next_sequence_ = 0;
  std::int64_t steps_ = 0;
  std::vector<Collider*> all_;     // every area of the scene that exists, active or not
  std::vector<Collider*> active_;  // those that take part in this step
  std::vector<Pair> pairs_;        // touching after the last step, in the order found
  std::vector<Pair> found_;        // scratch
};

}  // namespace engine
