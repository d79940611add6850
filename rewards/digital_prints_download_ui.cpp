/*
 * Builds the carousel pages and wires the exit and download buttons to the callbacks it receives.
 * A missing catalogue is replaced by an empty one before anything reads it, so the later code can
 * use the pointer freely. The loop picks every third print, and a click maps the current page back
 * to the same catalogue entry through PrintIndex.
 */
#include "rewards/digital_prints_download_ui.h"

#include <algorithm>

#include "engine/core/scene_object.h"
#include "engine/log/log.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "rewards/all_rewards.h"
#include "shell/swipe.h"

void DigitalPrintsDownloadUI::Initialize(DigitalPrintsDownloadUI_Parameters parameters) {
  if (exitButton)
    exitButton->add_listener([exit = parameters.OnExitButtonClick] {
      if (exit) exit();
    });
  if (!allRewards) {
    engine::log::error("DigitalPrintsDownloadUI: allRewards is not set; no pages are shown");
    allRewards = std::make_shared<AllRewards>();
  }
  if (downloadButton) {
    // The page is read at the moment of the click, wherever the carousel then rests.
    downloadButton->add_listener([this, onClick = parameters.OnWallpaperButtonClick] {
      const int page = swipe ? swipe->currentScreenIndex : 0;
      // Page 1 gives 1 * 3 + 2 = 5. A negative result becomes a huge unsigned value, so the single
      // bounds check below refuses it too.
      const auto index = static_cast<std::size_t>(PrintIndex(page));
      if (index >= allRewards->digitalPrints.size()) {
        engine::log::error("prints screen: page " + std::to_string(page) + " has no print");
        return;
      }
      if (onClick) onClick(allRewards->digitalPrints[index].texture());
    });
  }

  // Held through the loop: while these textures live, RewardAsset::texture() returns the same
  // objects, which the pointer comparison below relies on.
  const auto unlocked = allRewards->GetUnlockedDigitalPrints(Game::All);
  int pages = 0;
  for (std::size_t i = 0; i < allRewards->digitalPrints.size(); ++i) {
    if ((i + 1) % 3 != 0) continue;
    ++pages;
    DigitalPrintView* view =
        digitalPrintView && content ? digitalPrintView(content->object()) : nullptr;
    if (!view) continue;
    auto texture = allRewards->digitalPrints[i].texture();
    const bool locked = std::find(unlocked.begin(), unlocked.end(), texture) == unlocked.end();
    view->Initialize({locked, texture});
  }
  // As many pages as listed prints, whatever the scene authored.
  if (swipe) swipe->ScreensNumber(pages);
}
