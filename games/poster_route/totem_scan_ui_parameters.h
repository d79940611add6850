/*
 * Carries the scanning scene's exit callback into TotemScanUI::Initialize; it may be empty.
 */
#pragma once

#include <functional>

struct TotemScanUI_Parameters {
  std::function<void()> OnExitButtonClick;
};
