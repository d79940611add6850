/*
 * Connects the event bus to the backdrop's fades for as long as the component is enabled. An
 * event's OnComplete travels on to the UI, or is called directly when there is no UI, so a sender
 * waiting for it is answered either way.
 */
#include "shell/modal_background_controller.h"

#include "foundation/data_event.h"
#include "shell/modal_background_ui.h"

namespace shell {

using Tavrix::DataEvent;

void ModalBackgroundController::on_enable() {
  openObserver = DataEvent::Register<shell::OpenModalBackgroundStruct>(
      this, &ModalBackgroundController::OpenModalBackgroundStruct);
  closeObserver = DataEvent::Register<shell::CloseModalBackgroundStruct>(
      this, &ModalBackgroundController::CloseModalBackgroundStruct);
}

void ModalBackgroundController::on_disable() {
  openObserver.reset();
  closeObserver.reset();
}

void ModalBackgroundController::OpenModalBackgroundStruct(
    const shell::OpenModalBackgroundStruct& event) {
  if (modalBackgroundUI) {
    modalBackgroundUI->OpenModal({event.OnComplete});
  } else if (event.OnComplete) {
    event.OnComplete();
  }
}

void ModalBackgroundController::CloseModalBackgroundStruct(
    const shell::CloseModalBackgroundStruct& event) {
  if (modalBackgroundUI) {
    modalBackgroundUI->CloseModal({event.OnComplete});
  } else if (event.OnComplete) {
    // With no fade to wait for, the callback runs inside the event's own dispatch.
    event.OnComplete();
  }
}

}  // namespace shell
