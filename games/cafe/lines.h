#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "games/cafe/extensions.h"
#include "games/cafe/lines_finished.h"

class ArTrackingController;
class Line;

// The word-lines puzzle: deals each piece a word as it first shows, links the pieces in word
// order once all are dealt, and finishes when both joints hold. Dealing belongs to the puzzle,
// not to the program run, so every visit to the game deals afresh.
class Lines : public engine::Component {
 public:
  LinesFinished Finished;
  std::int16_t linesAmount = 3;
  float rotationError = 5;
  ArTrackingController* arTrackingController = nullptr;
  std::vector<Line*> lines;
  // Where the word order's randomness comes from; tests pass a fixed sequence.
  RandomSource random;

  void RegisterActivatedLine(Line* line);
  bool ValidateLines() const;

  // Dealing: the next word index for a piece being shown for the first time, or -1 once
  // every word is out.
  std::int16_t DealNext();
  const std::vector<std::int16_t>& Order();
  std::int16_t CurrentInstantiatedLine() const { return _currentInstantiatedLine; }
  const std::vector<Line*>& ActivatedLines() const { return _activatedLines; }
  bool Ended() const { return _end; }

 protected:
  void on_wake() override;
  void on_start() override;
  void on_update() override;

 private:
  void Finish();

  bool _end = false;
  std::vector<Line*> _activatedLines;
  std::vector<std::int16_t> _order;
  std::int16_t _currentInstantiatedLine = 0;
};
