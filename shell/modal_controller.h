#pragma once

#include <functional>
#include <string>

#include "engine/core/component.h"
#include "engine/core/connection.h"
#include "shell/close_modal_struct.h"
#include "shell/open_modal_struct.h"

namespace shell {

class ModalUI;

// The controller in every modal scene. It answers the modal manager's open and close events
// through the bus; the name it holds decides which events are its own: a free controller
// ("None") takes the next open event of any name, a holding one only events of its name.
class ModalController : public engine::Component {
 public:
  explicit ModalController(ModalUI* modalUI = nullptr) : modalUI(modalUI) {}

  ModalUI* modalUI = nullptr;
  std::string thisModalName = "None";

  // The bus handlers. Overrides receive the events; after the base open handling,
  // thisModalName equals the event's name exactly when this controller took it.
  virtual void OpenModalStruct(const shell::OpenModalStruct& event);
  virtual void CloseModalStruct(const shell::CloseModalStruct& event);

  // Closes this modal, animated and with its backdrop.
  void CloseThisModal(std::function<void()> OnComplete);

  // The name of the modal whose close animation this controller is playing; empty otherwise.
  const std::string& ClosingModalName() const { return closingModalName; }

 protected:
  void on_wake() override;
  void on_enable() override;
  void on_disable() override;
  // Whether the base handling will take this open event.
  bool Takes(const shell::OpenModalStruct& event) const;
  // The close request of a close button: none once this controller has taken a close, since
  // the name it holds then is "None" and would be answered as a close of nothing.
  void CloseFromButton(const std::function<void()>& OnCloseModal);
  // A close-button listener, which this controller's life bounds.
  engine::Connection closeListener;

 private:
  std::string closingModalName;
  bool closeTaken = false;
  engine::Connection openObserver;
  engine::Connection closeObserver;
};

}  // namespace shell
