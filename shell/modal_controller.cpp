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
  DataEvent::Register<shell::OpenModalStruct>(this, &ModalController::OpenModalStruct);
  DataEvent::Register<shell::CloseModalStruct>(this, &ModalController::CloseModalStruct);
}

void ModalController::on_disable() {
  DataEvent::Unregister<shell::OpenModalStruct>(this, &ModalController::OpenModalStruct);
  DataEvent::Unregister<shell::CloseModalStruct>(this, &ModalController::CloseModalStruct);
}

bool ModalController::Takes(const shell::OpenModalStruct& event) const {
  return thisModalName == ModalName::None || thisModalName == event.modalName;
}

void ModalController::OpenModalStruct(const shell::OpenModalStruct& event) {
  if (!Takes(event)) return;
  if (modalUI && modalUI->closeButton) {
    auto onClose = event.OnCloseModal;
    // The name is read when the button is pressed, not now.
    modalUI->closeButton->add_listener(
        [this, onClose] { ModalManager::CloseModal(thisModalName, false, true, onClose); });
  }
  thisModalName = event.modalName;
  if (!modalUI) {
    engine::log::warning("modal '" + thisModalName + "' has no animation component");
    if (event.OnComplete) event.OnComplete();
    return;
  }
  modalUI->OpenModal({event.OnComplete});
}

void ModalController::CloseModalStruct(const shell::CloseModalStruct& event) {
  if (thisModalName == ModalName::None || thisModalName != event.modalName) return;
  thisModalName = ModalName::None;
  if (!modalUI) {
    if (event.OnComplete) event.OnComplete();
    return;
  }
  modalUI->CloseModal(event.OnComplete);
}

void ModalController::CloseThisModal(std::function<void()> OnComplete) {
  ModalManager::CloseModal(thisModalName, false, true, std::move(OnComplete));
}

}  // namespace shell
