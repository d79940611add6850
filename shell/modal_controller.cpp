/*
 * Answers the open and close events of a modal and turns them into panel animations. An open event
 * claims its name and hooks up the close button; the button does not animate anything itself but
 * asks ModalManager, whose close event comes back here. The handlers work without a modalUI too,
 * completing at once so the manager is not left waiting.
 */
#include "shell/modal_controller.h"

#include "engine/log/log.h"
#include "engine/ui/button.h"
#include "foundation/data_event.h"
#include "shell/modal_manager.h"
#include "shell/modal_name.h"
#include "shell/modal_ui.h"

namespace shell {

using Tavrix::DataEvent;

void ModalController::on_wake() {
  thisModalName = ModalName::None;
}

void ModalController::on_enable() {
  openObserver =
      DataEvent::Register<shell::OpenModalStruct>(this, &ModalController::OpenModalStruct);
  closeObserver =
      DataEvent::Register<shell::CloseModalStruct>(this, &ModalController::CloseModalStruct);
}

void ModalController::on_disable() {
  openObserver.reset();
  closeObserver.reset();
}

bool ModalController::Takes(const shell::OpenModalStruct& event) const {
  return thisModalName == ModalName::None || thisModalName == event.modalName;
}

void ModalController::OpenModalStruct(const shell::OpenModalStruct& event) {
  if (!Takes(event)) return;
  if (modalUI && modalUI->closeButton) {
    auto onClose = event.OnCloseModal;
    // The name is read when the button is pressed, not now.
    closeListener =
        modalUI->closeButton->add_listener([this, onClose] { CloseFromButton(onClose); });
  }
  thisModalName = event.modalName;
  // A controller that closed one modal may take another, so its close button has to work again.
  closeTaken = false;
  if (!modalUI) {
    engine::log::warning("modal '" + thisModalName + "' has no animation component");
    if (event.OnComplete) event.OnComplete();
    return;
  }
  modalUI->OpenModal({event.OnComplete});
}

void ModalController::CloseModalStruct(const shell::CloseModalStruct& event) {
  if (thisModalName == ModalName::None || thisModalName != event.modalName) return;
  // The name moves here before thisModalName is freed: the controller can take a new open event
  // during the animation, while the manager still sees the old name as closing.
  closingModalName = thisModalName;
  thisModalName = ModalName::None;
  closeTaken = true;
  // Clears the closing name before the caller's callback, so code run from there no longer finds
  // this modal closing.
  auto onComplete = [this, done = event.OnComplete] {
    closingModalName.clear();
    if (done) done();
  };
  if (!modalUI) {
    onComplete();
    return;
  }
  modalUI->CloseModal(onComplete);
}

void ModalController::CloseFromButton(const std::function<void()>& OnCloseModal) {
  // The first tap's close is under way; a second one must not close anything else.
  if (closeTaken) return;
  ModalManager::CloseModal(thisModalName, false, true, OnCloseModal);
}

void ModalController::CloseThisModal(std::function<void()> OnComplete) {
  ModalManager::CloseModal(thisModalName, false, true, std::move(OnComplete));
}

}  // namespace shell
