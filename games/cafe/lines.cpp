/*
 * Runs the puzzle from dealing to finish. Pieces call DealNext and then RegisterActivatedLine as
 * they are shown; the last registration sorts and links them, after which their contacts set the
 * joint flags. on_update polls those flags and calls Finish once they all hold.
 */
#include "games/cafe/lines.h"

#include <algorithm>

#include "engine/core/scene_object.h"
#include "engine/platform/platform.h"
#include "games/cafe/ar_tracking_controller.h"
#include "games/cafe/line.h"

void Lines::on_wake() {
  for (Line* line : lines) {
    if (!line) continue;
    line->Lines = this;
    line->RotationError = rotationError;
  }
}

void Lines::on_start() {
  // The development run stands for the editor: the puzzle is taken as solved at once.
  if (engine::Platform::exists() && engine::Platform::current().app().is_development())
    Finished.Raise();
}

const std::vector<std::int16_t>& Lines::Order() {
  // Drawn once and kept, so all deals read one permutation. With the order 2, 0, 1 the first piece
  // shown gets word 2, the next word 0, then word 1, and later calls to DealNext get -1.
  if (_order.empty()) {
    std::vector<std::int16_t> words;
    for (std::int16_t i = 0; i < linesAmount; ++i) words.push_back(i);
    _order = Extensions::ShuffleList(words, random ? random : Extensions::TickSeeded());
  }
  return _order;
}

std::int16_t Lines::DealNext() {
  const std::vector<std::int16_t>& order = Order();
  if (_currentInstantiatedLine >= static_cast<std::int16_t>(order.size())) return -1;
  return order[static_cast<std::size_t>(_currentInstantiatedLine++)];
}

void Lines::RegisterActivatedLine(Line* line) {
  if (!line ||
      std::find(_activatedLines.begin(), _activatedLines.end(), line) != _activatedLines.end())
    return;
  _activatedLines.push_back(line);
  // Repeats were turned away above, so linking waits for linesAmount different pieces.
  if (static_cast<std::int16_t>(_activatedLines.size()) != linesAmount) return;
  std::stable_sort(_activatedLines.begin(), _activatedLines.end(),
                   [](const Line* a, const Line* b) { return a->Id() < b->Id(); });
  for (std::size_t i = 0; i < _activatedLines.size(); ++i) {
    Line* l = _activatedLines[i];
    l->Lines = this;
    l->RotationError = rotationError;
    if (i > 0) l->PreviousLine = _activatedLines[i - 1];
    if (i + 1 < _activatedLines.size()) l->NextLine = _activatedLines[i + 1];
  }
}

bool Lines::ValidateLines() const {
  if (_activatedLines.empty() || static_cast<std::int16_t>(_activatedLines.size()) != linesAmount)
    return false;
  const std::size_t last = _activatedLines.size() - 1;
  // The end pieces have one neighbour each, so only the first one's bottom and the last one's top
  // are required.
  if (!_activatedLines.front()->AttachedBottom || !_activatedLines[last]->AttachedTop) return false;
  for (std::size_t i = 1; i < last; ++i)
    if (!_activatedLines[i]->AttachedTop || !_activatedLines[i]->AttachedBottom) return false;
  return true;
}

void Lines::on_update() {
  // _end keeps the fit and the event from being repeated on later updates.
  if (_end || !ValidateLines()) return;
  Finish();
}

void Lines::Finish() {
  for (Line* line : lines)
    if (line && line->object().active_in_hierarchy()) line->Fit();
  // The controller moves its objects on every image update, which would compete with the glide Fit
  // has just started.
  if (arTrackingController) arTrackingController->set_enabled(false);
  if (Finished.HasSubscribers()) Finished.Raise();
  _end = true;
}
