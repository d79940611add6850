#pragma once

#include <functional>
#include <map>
#include <vector>

#include "engine/core/game_time.h"
#include "engine/core/routine_scheduler.h"
#include "engine/core/scene_manager.h"
#include "engine/core/tween_runner.h"

namespace engine {

class Component;

// Where a frame hook runs within a frame.
enum class FramePhase {
  BeforeUpdate,     // input, network polling
  FixedStep,        // once per fixed physics step due this frame, before the updates
  AfterUpdate,      // after routines and tweens, before late update
  AfterLateUpdate,  // drawing
  EndOfFrame,       // after destructions and scene changes
};

// The engine's single instance for a run: the clock, the scenes, routines and tweens, and the
// frame loop that drives components. Reachable as Runtime::current() while it lives.
class Runtime {
 public:
  Runtime();
  ~Runtime();
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  static Runtime& current();
  static bool exists();

  GameTime& time() { return time_; }
  SceneManager& scenes() { return *scenes_; }
  TweenRunner& tweens() { return tweens_; }
  RoutineScheduler& routines() { return routines_; }

  // One frame: clock, hooks, start, update, routines, tweens, late update, end of frame.
  void step(double unscaled_delta);

  int add_frame_hook(FramePhase phase, std::function<void()> hook);
  void remove_frame_hook(int id);

  // Component registry used by the frame passes.
  void register_component(Component* c);
  void unregister_component(Component* c);
  // Objects whose destruction runs at the end of this frame.
  void schedule_destroy(SceneObject* object);
  void flush_destroyed();

 private:
  void run_hooks(FramePhase phase);

  GameTime time_;
  std::unique_ptr<SceneManager> scenes_;
  TweenRunner tweens_;
  RoutineScheduler routines_;
  std::vector<Component*> components_;
  std::vector<SceneObject*> to_destroy_;
  struct Hook {
    int id;
    FramePhase phase;
    std::function<void()> fn;
  };
  std::vector<Hook> hooks_;
  int next_hook_id_ = 1;
};

}  // namespace engine
