#pragma once

#include <functional>

namespace engine {
class SceneObject;
}

// A display template as a scene authors it: builds a fresh copy of the template's objects as
// the last child of `parent` and returns the copy's component (null when it could not be made).
template <class T>
using ViewTemplate = std::function<T*(engine::SceneObject& parent)>;
