#pragma once

#include "engine/core/component.h"

namespace engine {
class Animator;
}

// Plays a piece's "fit" clip on the animator of the same object.
class LineAnimationController : public engine::Component {
 public:
  static const int FitAnimatorHash;

  void Fit();

 protected:
  void on_wake() override;

 private:
  engine::Animator* _animator = nullptr;
};
