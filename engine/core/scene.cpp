#include "engine/core/scene.h"

#include <algorithm>

namespace engine {

Scene::~Scene() {
  tear_down();
}

SceneObject& Scene::create_object(std::string name) {
  auto object = std::make_unique<SceneObject>(std::move(name), this, nullptr);
  SceneObject& ref = *object;
  roots_.push_back(std::move(object));
  return ref;
}

SceneObject* Scene::find(std::string_view path) const {
  auto slash = path.find('/');
  std::string_view first = path.substr(0, slash);
  for (const auto& root : roots_) {
    if (root->name() != first || root->is_destroying()) continue;
    if (slash == std::string_view::npos) return root.get();
    if (SceneObject* found = root->find(path.substr(slash + 1))) return found;
  }
  return nullptr;
}

void Scene::go_live() {
  live_ = true;
  // A root may move to another scene while it wakes (to survive scene changes), so walk a
  // snapshot; roots added meanwhile wake as their components are attached. Nothing is freed
  // before the end of the frame, so the pointers stay valid.
  std::vector<SceneObject*> roots;
  for (const auto& r : roots_) roots.push_back(r.get());
  for (SceneObject* root : roots) {
    if (root->active_self() && !root->is_destroying()) root->wake_and_enable_tree();
  }
}

void Scene::tear_down() {
  if (live_) {
    for (std::size_t i = 0; i < roots_.size(); ++i)
      if (roots_[i]->active_in_hierarchy()) roots_[i]->disable_tree();
    for (std::size_t i = 0; i < roots_.size(); ++i) roots_[i]->destroy_tree_hooks();
  }
  live_ = false;
  // Hooks above may have created roots; free them all.
  while (!roots_.empty()) {
    auto roots = std::move(roots_);
    roots_.clear();
    roots.clear();
  }
}

std::unique_ptr<SceneObject> Scene::detach_root(SceneObject* root) {
  auto it =
      std::find_if(roots_.begin(), roots_.end(), [&](const auto& r) { return r.get() == root; });
  if (it == roots_.end()) return nullptr;
  auto owned = std::move(*it);
  roots_.erase(it);
  return owned;
}

void Scene::adopt_root(std::unique_ptr<SceneObject> root) {
  root->set_scene_recursive(this);
  roots_.push_back(std::move(root));
}

}  // namespace engine
