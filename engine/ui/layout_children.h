#pragma once

#include <vector>

namespace engine {

class RectTransform;
class SceneObject;

// The children a layout group places: active, not being destroyed, with a rectangle, and not
// asking to be left out of layouts.
std::vector<RectTransform*> laid_out_children(const SceneObject& object);

}  // namespace engine
