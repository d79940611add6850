/*
 * Builds a three-piece puzzle scene and drives it by hand for the tests. Open registers a builder
 * under a fresh name, loads that scene and advances one frame; the builder fills the piece,
 * collider and puzzle pointers that the other helpers read. Open therefore has to come first, and
 * a second Open points them at the new scene's objects.
 */
#include "tests/games/cafe/puzzle_fixture.h"

#include <algorithm>
#include <memory>

#include "engine/animation/animator.h"
#include "games/cafe/line_animation_controller.h"

namespace cafe_test {

RandomSource Draws(std::vector<std::int32_t> values) {
  // The position is shared, so copies of the returned callable go on from one another. {30, 10,
  // 20} yields 30, 10, 20, 30 and so on; the list must not be empty, as its size is the divisor.
  auto at = std::make_shared<std::size_t>(0);
  return [values, at] { return values[(*at)++ % values.size()]; };
}

PuzzleTest::PuzzleTest(engine::testing::HarnessOptions options) : harness(std::move(options)) {}

void PuzzleTest::Open(std::vector<std::int32_t> draws) {
  const std::string name = "Puzzle" + std::to_string(opened++);
  // The builder appends, so both lists are emptied before each load. finished is not reset and
  // counts across visits.
  pieces.clear();
  bottoms.clear();
  harness.scenes().register_builder(name, [this, draws](engine::Scene& s) {
    auto& l = s.create_object("Puzzle").add_component<Lines>();
    l.random = Draws(draws);
    l.Finished.Subscribe([this] { ++finished; });
    for (const char* n : {"A", "B", "C"}) {
      engine::SceneObject& o = s.create_object(n);
      o.set_active(false);
      auto& line = o.add_component<Line>();
      o.add_component<LineAnimationController>();
      engine::AnimationClip fit;
      fit.name = "Fit";
      fit.glow = {{0, 0}, {0.2f, 1}};
      o.add_component<engine::Animator>().AddClip("fit", fit);
      for (int w = 0; w < 3; ++w) {
        engine::SceneObject& word = o.create_child("Word" + std::to_string(w));
        word.set_active(false);
        line.wordsObjects.push_back(&word);
      }
      auto& top = o.create_child("Top").add_component<engine::BoxTrigger>();
      top.body = &o;
      line.topCollider = &top;
      auto& bottom = o.create_child("Bottom").add_component<engine::BoxTrigger>();
      bottom.body = &o;
      // Pushed in step with pieces, so one index finds a piece and its bottom area.
      bottoms.push_back(&bottom);
      line.spotTop = &o.create_child("SpotTop");
      line.spotTop->local_position = {0, -0.1f, 0};
      line.spotBottom = &o.create_child("SpotBottom");
      line.spotBottom->local_position = {0, 0.1f, 0};
      l.lines.push_back(&line);
      pieces.push_back(&line);
    }
    stray = &s.create_object("Stray").add_component<engine::BoxTrigger>();
    lines = &l;
  });
  scene = harness.scenes().load_now(name, engine::LoadMode::Single);
  harness.advance_frames(1);
}

std::size_t PuzzleTest::Index(const std::string& name) const {
  return name == "A" ? 0 : name == "B" ? 1 : 2;
}

Line& PuzzleTest::ByWord(std::int16_t word) {
  for (Line* l : pieces)
    if (l->Id() == word) return *l;
  // Until a piece has been dealt this word, the test is marked failed and goes on with the first
  // piece.
  ADD_FAILURE() << "no piece holds word " << word;
  return *pieces.front();
}

void PuzzleTest::Touch(Line& upper, Line& lower, bool begin) {
  // The piece must come from pieces: for any other, the index would lie past the end of bottoms.
  const std::size_t i =
      static_cast<std::size_t>(std::find(pieces.begin(), pieces.end(), &upper) - pieces.begin());
  engine::Collider& mine = *bottoms[i];
  if (begin)
    upper.on_contact_begin(mine, *lower.topCollider);
  else
    upper.on_contact_stay(mine, *lower.topCollider);
}

void PuzzleTest::Leave(Line& upper, engine::Collider& other) {
  const std::size_t i =
      static_cast<std::size_t>(std::find(pieces.begin(), pieces.end(), &upper) - pieces.begin());
  upper.on_contact_end(*bottoms[i], other);
}

void PuzzleTest::Join() {
  Touch(ByWord(0), ByWord(1));
  Touch(ByWord(1), ByWord(2));
}

void PuzzleTest::Turn(Line& line, float degrees) {
  // Sets the turn outright, so Turn(line, 0) undoes an earlier one.
  line.object().local_rotation = engine::Quat::axis_angle({0, 0, 1}, degrees);
}

}  // namespace cafe_test
