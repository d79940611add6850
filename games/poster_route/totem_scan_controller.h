#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/routine.h"

class ArTrackingCodeController;
class TotemScanUI;

// Accepts the first poster fully tracked after a short grace and takes it back to the route
// scene as a ScanData; the exit button goes back without one. Either leaves the scene once.
class TotemScanController : public engine::Component {
 public:
  static constexpr double kGraceSeconds = 1.1;

  ArTrackingCodeController* arTrackingCodeController = nullptr;
  TotemScanUI* totemScanUI = nullptr;
  bool canScan = false;

  void OnScanCode(const std::string& posterName);
  void OnExitButtonClick();

 protected:
  void on_start() override;
  void on_enable() override;
  void on_disable() override;

 private:
  engine::Routine StartUp();
  int listenerId_ = 0;
};
