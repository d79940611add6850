#pragma once

#include <functional>

namespace engine {
class Scene;
}

namespace shell {

class Manager;

// A manager's template object: builds a fresh copy of the manager's object tree as a new
// top-level object of `scene` and returns the copy's manager (null when it could not be made).
using ManagerTemplate = std::function<Manager*(engine::Scene& scene)>;

}  // namespace shell
