/*
 * Keeps the loaded scenes and changes them at a fixed point of the frame. load_async() and
 * unload_async() only queue requests; process_end_of_frame() applies the unloads, moves loads
 * forward and calls activate() for those that are ready. load_now() skips the queue and activates
 * at once. A separate survivors scene, live from construction and kept outside scenes_, holds
 * roots that must outlive single-mode loads.
 */
#include "engine/core/scene_manager.h"

#include <algorithm>
#include <exception>

#include "engine/core/runtime.h"
#include "engine/log/log.h"

namespace engine {

namespace {
constexpr float kHeldProgress = 0.9f;
}

SceneManager::SceneManager() : survivors_(std::make_unique<Scene>("Survivors", 0)) {
  survivors_->go_live();
}

SceneManager::~SceneManager() {
  while (!scenes_.empty()) {
    // Taken off the list before teardown, so destroy hooks do not find a half-dismantled scene
    // among the loaded ones.
    auto scene = std::move(scenes_.back());
    scenes_.pop_back();
    scene->tear_down();
  }
  active_ = nullptr;
  survivors_->tear_down();
}

void SceneManager::register_builder(std::string name, SceneBuilder builder) {
  builders_[std::move(name)] = std::move(builder);
}

bool SceneManager::has_builder(std::string_view name) const {
  return builders_.find(name) != builders_.end();
}

std::shared_ptr<SceneLoadOperation> SceneManager::load_async(std::string_view name, LoadMode mode) {
  if (!has_builder(name)) {
    log::error("scene '" + std::string(name) + "' cannot be loaded: no builder has that name");
    return nullptr;
  }
  auto op = std::make_shared<SceneLoadOperation>(std::string(name), mode);
  pending_.push_back(op);
  return op;
}

Scene* SceneManager::load_now(std::string_view name, LoadMode mode) {
  if (!has_builder(name)) {
    log::error("scene '" + std::string(name) + "' cannot be loaded: no builder has that name");
    return nullptr;
  }
  SceneLoadOperation op(std::string(name), mode);
  op.set_progress(kHeldProgress);
  activate(op);
  return find_scene(name);
}

bool SceneManager::unload_async(std::string_view name) {
  // Names are resolved one by one at the end of the frame: two requests for "Level" unload two
  // scenes if two of that name are loaded.
  pending_unloads_.emplace_back(name);
  return is_loaded(name);
}

bool SceneManager::set_active_scene(std::string_view name) {
  if (Scene* s = find_scene(name)) {
    active_ = s;
    return true;
  }
  log::warning("cannot make '" + std::string(name) + "' the active scene: it is not loaded");
  return false;
}

std::vector<Scene*> SceneManager::loaded_scenes() const {
  std::vector<Scene*> out;
  for (const auto& s : scenes_) out.push_back(s.get());
  return out;
}

std::vector<std::string> SceneManager::listed_scene_names() const {
  std::vector<std::string> out;
  for (const auto& s : scenes_) out.push_back(s->name());
  // During completion callbacks a finished load is still in pending_ while its scene is in
  // scenes_; the test keeps it from being listed twice.
  for (const auto& op : pending_)
    if (!op->is_done()) out.push_back(op->scene_name());
  return out;
}

Scene* SceneManager::find_scene(std::string_view name) const {
  for (const auto& s : scenes_)
    if (s->name() == name) return s.get();
  return nullptr;
}

std::vector<Scene*> SceneManager::live_scenes() const {
  std::vector<Scene*> out{survivors_.get()};
  for (const auto& s : scenes_)
    if (s->is_live()) out.push_back(s.get());
  return out;
}

SceneObject* SceneManager::find_object(std::string_view path) const {
  // "Menu:Canvas/Panel" splits into scene "Menu" and path "Canvas/Panel". The first colon splits,
  // so an object with a colon in its name is found only with a scene prefix.
  auto colon = path.find(':');
  if (colon != std::string_view::npos) {
    std::string_view scene_name = path.substr(0, colon);
    std::string_view rest = path.substr(colon + 1);
    for (Scene* s : live_scenes())
      if (s->name() == scene_name)
        if (SceneObject* o = s->find(rest)) return o;
    return nullptr;
  }
  for (Scene* s : live_scenes())
    if (SceneObject* o = s->find(path)) return o;
  return nullptr;
}

void SceneManager::add_asset_releaser(std::function<int()> releaser) {
  if (releaser) releasers_.push_back(std::move(releaser));
}

int SceneManager::release_unreferenced_assets() {
  int released = 0;
  for (auto& r : releasers_) released += r();
  return released;
}

void SceneManager::move_to_survivors(SceneObject& root) {
  if (root.scene() == survivors_.get()) return;
  Scene* from = root.scene();
  if (!from) return;
  auto owned = from->detach_root(&root);
  if (owned) survivors_->adopt_root(std::move(owned));
}

void SceneManager::unload_scene(Scene* scene) {
  auto it =
      std::find_if(scenes_.begin(), scenes_.end(), [&](const auto& s) { return s.get() == scene; });
  if (it == scenes_.end()) return;
  auto owned = std::move(*it);
  scenes_.erase(it);
  // The list is in load order, so the oldest remaining scene takes over.
  if (active_ == scene) active_ = scenes_.empty() ? nullptr : scenes_.front().get();
  owned->tear_down();
}

void SceneManager::activate(SceneLoadOperation& op) {
  if (op.mode() == LoadMode::Single) {
    while (!scenes_.empty()) unload_scene(scenes_.front().get());
  }
  auto scene = std::make_unique<Scene>(op.scene_name(), next_id_++);
  Scene* raw = scene.get();
  scenes_.push_back(std::move(scene));
  if (op.mode() == LoadMode::Single || !active_) active_ = raw;
  // The scene is already listed but not yet live, so components the builder adds stay asleep until
  // go_live(). A builder that throws a std::exception leaves a partly filled scene, which still
  // goes live and completes the load.
  try {
    builders_[op.scene_name()](*raw);
  } catch (const std::exception& e) {
    log::error("scene '" + op.scene_name() + "' builder failed: " + e.what());
  }
  raw->go_live();
  // Done once the old scenes are gone and the new one holds its assets, so those used by both are
  // kept.
  release_unreferenced_assets();
  op.finish(raw->id());
}

void SceneManager::process_end_of_frame() {
  // Unloads come first, so they cannot hit a scene activated below.
  auto unloads = std::move(pending_unloads_);
  pending_unloads_.clear();
  for (const auto& name : unloads)
    if (Scene* s = find_scene(name)) unload_scene(s);

  // Activation may queue new loads and grow pending_; the copy leaves those for the next frame.
  auto ops = pending_;
  for (auto& op : ops) {
    if (op->is_done()) continue;
    if (op->progress() < kHeldProgress) {
      // With 3 load frames progress goes 0.300001, 0.600002, 0.9; the small extra covers float
      // rounding, which could otherwise cost another frame.
      op->set_progress(
          std::min(kHeldProgress, op->progress() + kHeldProgress / load_frames_ + 1e-6f));
      if (op->progress() > kHeldProgress - 1e-5f) op->set_progress(kHeldProgress);
    }
    if (op->progress() >= kHeldProgress && op->allow_activation()) activate(*op);
  }
  pending_.erase(std::remove_if(pending_.begin(), pending_.end(),
                                [](const auto& op) { return op->is_done(); }),
                 pending_.end());
}

}  // namespace engine
