/*
 * Writes the label once, on start, and does nothing without a label.
 */
#include "shell/version_controller.h"

#include "engine/platform/platform.h"
#include "engine/ui/label.h"

namespace shell {

void VersionController::on_start() {
  if (versionText) versionText->set_text("v" + engine::Platform::current().app().version());
}

}  // namespace shell
