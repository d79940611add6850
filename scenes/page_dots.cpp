/*
 * Keeps a carousel's dots in step with its Swipe on each late update, and leaves them as they are
 * while no Swipe is set.
 */
#include "scenes/page_dots.h"

#include "engine/core/scene_object.h"
#include "engine/ui/image.h"
#include "scenes/style.h"
#include "shell/swipe.h"

namespace scenes {

void PageDots::on_late_update() {
  if (!swipe) return;
  for (std::size_t i = 0; i < dots.size(); ++i) {
    const int page = static_cast<int>(i);
    // With five dots and three pages, dots 0 to 2 show and 3 and 4 are switched off.
    dots[i]->object().set_active(page < swipe->ScreensNumber());
    dots[i]->color = page == swipe->currentScreenIndex ? style::kPrimary
                                                       : style::kInkSecondary.with_alpha(0.45f);
  }
}

}  // namespace scenes
