#pragma once

#include <functional>
#include <string>
#include <utility>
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
  // input blocker has been released. A close of a modal that is already closing is ignored
  // (its callback never runs); one of a modal still loading waits until the modal has opened;
  // one of a name no modal holds is answered at once without touching the input blocker.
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
  void AddEntry(const std::string& sceneName, int owner);
  void CloseModalScene(const std::string& modalName, std::function<void()> callback);
  // Removes the entries of one open request: its modal entry and the backdrop entry it brought.
  void RemoveOpen(int owner, const std::string& modalName, bool unloadModal,
                  std::function<void()> callback);
  // The open event of modalName was sent (or the open failed): closes waiting for it go on.
  void FinishOpening(const std::string& modalName);
  void SendClose(const std::string& modalName, bool withBackdrop,
                 std::function<void()> afterRemoval);
  // The blocker is shared by every modal transition in flight: it goes down when the last of
  // them lets it go, so one modal's finished close does not free input during another's.
  void HoldBlocker(std::function<void()> onOpen);
  void ReleaseBlocker(std::function<void()> onClosed);
  static bool IsHeldByLiveController(const std::string& modalName);
  static bool IsClosing(const std::string& modalName);

  // For each entry of openedScenes, the open request it came from. A modal and its own backdrop
  // share one, so a close removes exactly the backdrop its modal brought, whatever was opened
  // in between.
  std::vector<int> entryOwners;
  int lastOpen = 0;
  int blockerHolds = 0;
  // Modals whose open event has not been sent yet, and the closes waiting for it.
  std::vector<std::string> opening;
  std::vector<std::pair<std::string, std::function<void()>>> closesAfterOpen;
  // Closes requested whose close event has not been sent yet (the blocker is still loading).
  std::vector<std::string> closeRequests;
};

}  // namespace shell
