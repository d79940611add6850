#pragma once

#include <functional>
#include <string>
#include <vector>

#include "shell/manager.h"

namespace shell {

// Opens and closes the modal scenes, each normally over its own dimming backdrop scene. The
// manager never touches what a modal shows: it loads the scene and tells the modal's controller
// through the event bus to animate, then waits for the controller's callback.
class ModalManager : public Manager {
 public:
  // Modal and backdrop scenes loaded by the manager, in the order their loads were requested.
  std::vector<std::string> openedScenes;

  static ModalManager* instance;

  // OnComplete runs when the modal's open animation has ended; OnCloseModal is what the
  // modal's close button passes on when the player closes it. Opening a name that is already
  // open loads a second copy (and a second backdrop): both controllers take the event.
  static void OpenModal(std::string modalName, bool useBackground = true,
                        std::function<void()> OnComplete = {},
                        std::function<void()> OnCloseModal = {});
  // OnCloseModal runs once the modal's scenes were asked to unload and, with the backdrop, the
  // input blocker has been released.
  static void CloseModal(std::string modalName, bool immediate = false, bool useBackground = true,
                         std::function<void()> OnCloseModal = {});
  // Gives the canvases of the scenes in openedScenes drawing orders 100, 200, ... in list
  // order, one hundred per canvas.
  static void CalculateNewOders();

  void Initialize() override;

 protected:
  void on_destroy() override;

 private:
  void LoadModalScene(std::string sceneName, std::function<void(bool loaded)> onLoaded);
  void CloseModalScene(const std::string& modalName, std::function<void()> callback);
  static bool IsHeldByLiveController(const std::string& modalName);
};

}  // namespace shell
