#pragma once

#include <functional>
#include <string>

#include "engine/core/routine.h"
#include "shell/manager.h"

namespace shell {

// The input blocker: while the scene "RaycastCanvas_Foreground" is loaded on top of everything,
// its full-screen canvas takes every touch. Fades and modal transitions open it and close it;
// requests overlap, so the state lives in two flags and a close keeps re-asking for the unload
// until the scene is really gone or a new open is pending.
class RaycastCanvasManager : public Manager {
 public:
  std::string sceneName = "RaycastCanvas_Foreground";
  bool isSceneOpen = false;
  bool isToBeOpen = false;
  engine::RoutineHandle closeLoopHandle;

  static RaycastCanvasManager* instance;

  // OnComplete runs once: when the overlay scene has loaded, or at once when it was already
  // open or opening.
  static void OpenRaycastCanvas(std::function<void()> OnComplete = {});
  // OnComplete runs at once, before the overlay scene has gone.
  static void CloseRaycastCanvas(std::function<void()> OnComplete = {});

  // Whether the overlay is up or on its way: touches (and the back key) go nowhere meanwhile.
  static bool IsBlocking();

  void Initialize() override;

 protected:
  void on_destroy() override;

 private:
  engine::Routine TryCloseModalLoop();
};

}  // namespace shell
