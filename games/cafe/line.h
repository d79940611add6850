#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/quat.h"
#include "engine/physics/contact_handler.h"

namespace engine {
class Collider;
}
class LineAnimationController;
class Lines;

// One word-line piece. It is dealt a word the first time it is shown and, once the puzzle has
// linked the pieces, joins the piece with the next word when that piece's upper edge touches
// one of this piece's areas while the two are turned alike.
class Line : public engine::Component, public engine::ContactHandler {
 public:
  bool AttachedTop = false;
  bool AttachedBottom = false;
  float RotationError = 5;
  Line* PreviousLine = nullptr;
  Line* NextLine = nullptr;
  ::Lines* Lines = nullptr;

  engine::SceneObject* spotTop = nullptr;
  engine::SceneObject* spotBottom = nullptr;
  engine::Collider* topCollider = nullptr;
  std::vector<engine::SceneObject*> wordsObjects;

  std::int16_t Id() const { return _id; }
  bool ValidRotation() const;
  // The angle of the smallest turn between two orientations, in degrees.
  static float AngleBetween(const engine::Quat& a, const engine::Quat& b);
  void Fit();

  void on_contact_begin(engine::Collider& self, engine::Collider& other) override;
  void on_contact_stay(engine::Collider& self, engine::Collider& other) override;
  void on_contact_end(engine::Collider& self, engine::Collider& other) override;

 protected:
  void on_wake() override;
  void on_enable() override;

 private:
  void Touching(engine::Collider& other);

  std::int16_t _id = -1;
  LineAnimationController* _lineAnimationController = nullptr;
};
