#pragma once

#include <string>

namespace engine {

class RectTransform;
class SceneObject;

// A new child object carrying a RectTransform, for builders.
RectTransform& add_ui_child(SceneObject& parent, std::string name);

}  // namespace engine
