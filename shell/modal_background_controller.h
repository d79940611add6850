#pragma once

#include "engine/core/component.h"
#include "engine/core/connection.h"
#include "shell/close_modal_background_struct.h"
#include "shell/open_modal_background_struct.h"

namespace shell {

class ModalBackgroundUI;

// The controller of the backdrop scene: passes the manager's backdrop events to its fades.
class ModalBackgroundController : public engine::Component {
 public:
  explicit ModalBackgroundController(ModalBackgroundUI* ui = nullptr) : modalBackgroundUI(ui) {}

  ModalBackgroundUI* modalBackgroundUI = nullptr;

  void OpenModalBackgroundStruct(const shell::OpenModalBackgroundStruct& event);
  void CloseModalBackgroundStruct(const shell::CloseModalBackgroundStruct& event);

 protected:
  void on_enable() override;
  void on_disable() override;

 private:
  engine::Connection openObserver;
  engine::Connection closeObserver;
};

}  // namespace shell
