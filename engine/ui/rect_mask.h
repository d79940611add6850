#pragma once

#include "engine/core/component.h"

namespace engine {

// Clips the drawing and the touches of its object's descendants to its rectangle (a scroll
// view's viewport).
class RectMask : public Component {};

}  // namespace engine
