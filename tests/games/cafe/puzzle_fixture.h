#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/physics/collider.h"
#include "engine/testing/harness.h"
#include "games/cafe/line.h"
#include "games/cafe/lines.h"

namespace cafe_test {

// A fixed sequence of draws for the word order, repeated when it runs out.
RandomSource Draws(std::vector<std::int32_t> values);

// A puzzle of three pieces ("A", "B", "C") with their edge areas and snap spots, no tracker:
// tests show pieces by activating them and touch them by calling their contact handlers, as
// the physics step would.
class PuzzleTest : public ::testing::Test {
 protected:
  explicit PuzzleTest(engine::testing::HarnessOptions options = {});

  void Open(std::vector<std::int32_t> draws = {30, 10, 20});
  Line& Piece(const std::string& name) { return *pieces.at(Index(name)); }
  Line& ByWord(std::int16_t word);
  void Show(const std::string& name) { Piece(name).object().set_active(true); }
  void ShowAll() {
    for (const char* n : {"A", "B", "C"}) Show(n);
  }
  // Piece holding `upper` touches, with one of its areas, the upper edge of the piece `lower`.
  void Touch(Line& upper, Line& lower, bool begin = true);
  void Leave(Line& upper, engine::Collider& other);
  // Both joints of a dealt puzzle made, in word order.
  void Join();
  void Turn(Line& line, float degrees);

  engine::testing::Harness harness;
  engine::Scene* scene = nullptr;
  Lines* lines = nullptr;
  std::vector<Line*> pieces;
  std::vector<engine::BoxTrigger*> bottoms;
  engine::BoxTrigger* stray = nullptr;  // an area of something else
  int finished = 0;
  int opened = 0;

 private:
  std::size_t Index(const std::string& name) const;
};

}  // namespace cafe_test
