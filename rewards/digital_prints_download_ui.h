#pragma once

#include <memory>

#include "engine/core/component.h"
#include "rewards/digital_print_view.h"
#include "rewards/digital_prints_download_ui_parameters.h"
#include "rewards/view_template.h"

namespace engine {
class Button;
class RectTransform;
}  // namespace engine

namespace shell {
class Swipe;
}

class AllRewards;

// The prints screen's view: a carousel page per listed print (2, 5, 8, 11), locked ones shown
// locked, and the download button for the page on screen.
class DigitalPrintsDownloadUI : public engine::Component {
 public:
  engine::RectTransform* content = nullptr;
  engine::Button* exitButton = nullptr;
  engine::Button* downloadButton = nullptr;
  shell::Swipe* swipe = nullptr;
  ViewTemplate<DigitalPrintView> digitalPrintView;
  std::shared_ptr<AllRewards> allRewards;

  void Initialize(DigitalPrintsDownloadUI_Parameters parameters);

  // The catalogue print that page `page` shows and downloads.
  static int PrintIndex(int page) { return page * 3 + 2; }
};
