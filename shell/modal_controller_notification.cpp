/*
 * Extends the base open handling with the notification's content and a close button of its own.
 * The stored Notification is read when an open event is about to be taken, so it must be in the
 * data store before that event is sent.
 */
#include "shell/modal_controller_notification.h"

#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "foundation/data_controller.h"
#include "shell/notification.h"

namespace shell {

void ModalController_Notification::Initialize(const Notification& notification) {
  if (message) message->set_text(notification.message);
  const BadgeLook& look = notification.success ? successLook : warningLook;
  if (badge) badge->color = look.color;
  if (badgeSymbol) badgeSymbol->set_text(look.symbol);
}

void ModalController_Notification::OpenModalStruct(const shell::OpenModalStruct& event) {
  // The text goes in before the panel starts to grow, so it never appears empty first.
  if (Takes(event)) Initialize(Tavrix::DataController::Get<Notification>());
  ModalController::OpenModalStruct(event);
  if (thisModalName != event.modalName || !closeButton) return;
  auto onClose = event.OnCloseModal;
  // This listener is separate from the base's closeListener, but both go through CloseFromButton
  // and share its one-close guard.
  ownCloseListener = closeButton->add_listener([this, onClose] { CloseFromButton(onClose); });
}

}  // namespace shell
