#pragma once

#include "engine/core/color.h"
#include "engine/core/component.h"

// An authoring aid that marks a point of the café scenes (a snap spot) with a sphere when a
// scene is edited. The game has no scene editor, so at run time it only keeps its settings.
class DrawSphere : public engine::Component {
 public:
  float radius = 1;
  engine::Color color{0, 0, 1, 1};
};
