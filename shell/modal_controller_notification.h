#pragma once

#include "shell/modal_controller.h"

#include <string>

#include "engine/core/color.h"

namespace engine {
class Button;
class Image;
class Label;
}  // namespace engine

namespace shell {

struct Notification;

// The notification modal: shows the message last stored as a Notification in the data store.
class ModalController_Notification : public ModalController {
 public:
  ModalController_Notification(ModalUI* modalUI = nullptr, engine::Label* message = nullptr,
                               engine::Button* closeButton = nullptr)
      : ModalController(modalUI), message(message), closeButton(closeButton) {}

  engine::Label* message = nullptr;
  engine::Button* closeButton = nullptr;

  // The round badge over the message, in the look of the notice's tone (set by the scene).
  struct BadgeLook {
    engine::Color color;
    std::string symbol;
  };
  engine::Image* badge = nullptr;
  engine::Label* badgeSymbol = nullptr;
  BadgeLook warningLook;
  BadgeLook successLook;

  void OpenModalStruct(const shell::OpenModalStruct& event) override;
  void Initialize(const Notification& notification);

 private:
  engine::Connection ownCloseListener;
};

}  // namespace shell
