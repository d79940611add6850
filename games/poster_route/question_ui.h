#pragma once

#include <vector>

#include "engine/core/component.h"

namespace engine {
class Button;
}

// One quiz question in the scene: its answer buttons, the right one among them, and the
// object holding what the player sees (active while the question is open).
class QuestionUI : public engine::Component {
 public:
  QuestionUI() { answerButtons.reserve(3); }

  std::vector<engine::Button*> answerButtons;
  engine::Button* correctButton = nullptr;
  engine::SceneObject* tipGroup = nullptr;
};
