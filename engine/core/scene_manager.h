#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/load_mode.h"
#include "engine/core/scene.h"
#include "engine/core/scene_load_operation.h"

namespace engine {

using SceneBuilder = std::function<void(Scene&)>;

// Scenes are made by registered builder functions. Loads and unloads are requested at any
// time and take effect at the end of the frame, so no hierarchy changes under a traversal.
class SceneManager {
 public:
  SceneManager();
  ~SceneManager();

  void register_builder(std::string name, SceneBuilder builder);
  bool has_builder(std::string_view name) const;

  // Frames a load needs to reach 0.9 (1 by default; tests may stretch it).
  void set_load_frames(int frames) { load_frames_ = frames < 1 ? 1 : frames; }

  // Returns nothing (and logs an error) when no builder has that name.
  std::shared_ptr<SceneLoadOperation> load_async(std::string_view name, LoadMode mode);
  // Builds a scene at once; used to start the first scene of a run.
  Scene* load_now(std::string_view name, LoadMode mode);
  // Unloads the first loaded scene of that name at the end of the frame. Asking for a scene
  // that is not loaded does nothing; returns whether a loaded scene of that name exists now.
  bool unload_async(std::string_view name);

  Scene* active_scene() const { return active_; }
  bool set_active_scene(std::string_view name);
  // Loaded scenes in load order; the survivors' scene is not among them.
  std::vector<Scene*> loaded_scenes() const;
  // Names of the loaded scenes and of those still loading.
  std::vector<std::string> listed_scene_names() const;
  Scene* find_scene(std::string_view name) const;
  bool is_loaded(std::string_view name) const { return find_scene(name) != nullptr; }
  Scene& survivors() { return *survivors_; }
  // Every live scene including the survivors', for traversals.
  std::vector<Scene*> live_scenes() const;

  // Finds an object by "Scene:Root/Child" or, without a scene prefix, in every live scene.
  SceneObject* find_object(std::string_view path) const;

  // Loaders (textures, clips) register a function that drops what nothing else holds.
  void add_asset_releaser(std::function<int()> releaser);
  int release_unreferenced_assets();

  // Runtime internal: advance loads, apply unloads and activations.
  void process_end_of_frame();
  void move_to_survivors(SceneObject& root);

 private:
  void activate(SceneLoadOperation& op);
  void unload_scene(Scene* scene);

  std::map<std::string, SceneBuilder, std::less<>> builders_;
  std::unique_ptr<Scene> survivors_;
  std::vector<std::unique_ptr<Scene>> scenes_;
  std::vector<std::shared_ptr<SceneLoadOperation>> pending_;
  std::vector<std::string> pending_unloads_;
  std::vector<std::function<int()>> releasers_;
  Scene* active_ = nullptr;
  std::int64_t next_id_ = 1;
  int load_frames_ = 1;
};

}  // namespace engine
