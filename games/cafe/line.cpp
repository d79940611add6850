/*
 * Deals a piece its word, tracks through contacts whether it is joined to the next piece, and
 * glides it into place at the end. A joint is held as two flags, AttachedBottom here and
 * AttachedTop on NextLine, which this piece sets and clears together. Until the puzzle sets
 * NextLine, contacts have no effect.
 */
#include "games/cafe/line.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/scene_object.h"
#include "engine/core/tween_runner.h"
#include "engine/log/log.h"
#include "engine/physics/collider.h"
#include "games/cafe/line_animation_controller.h"
#include "games/cafe/lines.h"

namespace {
constexpr double kSnapSeconds = 0.5;
}

void Line::on_wake() {
  _lineAnimationController = object().get_component<LineAnimationController>();
}

void Line::on_enable() {
  // Dealt once: a piece shown again keeps its word and is not registered twice.
  if (_id >= 0) return;
  if (!Lines) {
    engine::log::warning("café puzzle: the piece \"" + object().name() +
                         "\" belongs to no puzzle and is not dealt");
    return;
  }
  // Checked before DealNext, because that call uses up a word.
  if (Lines->CurrentInstantiatedLine() >= static_cast<std::int16_t>(wordsObjects.size())) return;
  const std::int16_t word = Lines->DealNext();
  if (word < 0) return;
  _id = word;
  Lines->RegisterActivatedLine(this);
  if (engine::SceneObject* shown = wordsObjects[static_cast<std::size_t>(word)])
    shown->set_active(true);
}

float Line::AngleBetween(const engine::Quat& a, const engine::Quat& b) {
  // A quaternion and its negative are the same turn, hence the absolute value; the cap keeps acos
  // in its domain. A 60 degree turn gives a dot of cos 30, and doubling the 30 restores it.
  const float dot = std::min(std::fabs(a.dot(b)), 1.0f);
  if (dot > 1.0f - 0.000001f) return 0;
  return 2.0f * std::acos(dot) * 180.0f / std::numbers::pi_v<float>;
}

bool Line::ValidRotation() const {
  if (!NextLine) return false;
  return AngleBetween(object().world_rotation(), NextLine->object().world_rotation()) <
         RotationError;
}

void Line::Touching(engine::Collider& other) {
  if (!NextLine || &other != NextLine->topCollider || AttachedBottom || !ValidRotation()) return;
  NextLine->AttachedTop = true;
  AttachedBottom = true;
}

void Line::on_contact_begin(engine::Collider&, engine::Collider& other) {
  Touching(other);
}

// Tried again during the contact, since the pieces may touch first and be turned into line later.
void Line::on_contact_stay(engine::Collider&, engine::Collider& other) {
  Touching(other);
}

void Line::on_contact_end(engine::Collider&, engine::Collider& other) {
  if (!NextLine || !AttachedBottom) return;
  // Losing some other collider leaves the joint alone while the rotation still fits.
  if (&other != NextLine->topCollider || !ValidRotation()) {
    NextLine->AttachedTop = false;
    AttachedBottom = false;
  }
}

void Line::Fit() {
  if (_lineAnimationController) _lineAnimationController->Fit();
  if (PreviousLine && NextLine) return;  // the middle piece stays where it is
  engine::SceneObject* spot = nullptr;
  // The first piece goes to the top spot of the one after it, the last to the bottom spot of the
  // one before.
  if (NextLine)
    spot = NextLine->spotTop;
  else if (PreviousLine)
    spot = PreviousLine->spotBottom;
  if (!spot) return;
  engine::tween_world_position(object(), spot->world_position(), kSnapSeconds);
  engine::tween_world_rotation(object(), spot->world_rotation(), kSnapSeconds);
}
