#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/scene_object.h"

namespace engine {

// A loaded scene: a name and its root objects. Several scenes of one name may be loaded.
class Scene {
 public:
  Scene(std::string name, std::int64_t id) : name_(std::move(name)), id_(id) {}
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& name() const { return name_; }
  std::int64_t id() const { return id_; }
  // Live once its builder has run and its objects have woken; unloaded scenes are not live.
  bool is_live() const { return live_; }

  SceneObject& create_object(std::string name);
  const std::vector<std::unique_ptr<SceneObject>>& roots() const { return roots_; }
  // "Root/Child/Grandchild".
  SceneObject* find(std::string_view path) const;

  // Runtime internals.
  void go_live();
  void tear_down();
  std::unique_ptr<SceneObject> detach_root(SceneObject* root);
  void adopt_root(std::unique_ptr<SceneObject> root);

 private:
  std::string name_;
  std::int64_t id_;
  bool live_ = false;
  std::vector<std::unique_ptr<SceneObject>> roots_;
};

}  // namespace engine
