/*
 * Keeps one clamped page index in step with a scroll view whose normalized position runs from 0 to
 * 1 across the pages. Scroll events set the index to the nearest page and record a speed; a
 * release may shift the index by one for a flick, then tweens to that page. The arrow buttons take
 * the same path through index and tween, while PreviousScreen and NextScreen set the position
 * directly.
 */
#include "shell/swipe.h"

#include <cmath>

#include "engine/core/scene_object.h"
#include "engine/log/log.h"
#include "engine/ui/button.h"
#include "engine/ui/input.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/ui_tweens.h"

namespace shell {

int Swipe::LastPage() const {
  return screensCount > 1 ? screensCount - 1 : 0;
}

int Swipe::Clamp(int value) const {
  if (value < 0) return 0;
  return value > LastPage() ? LastPage() : value;
}

void Swipe::ScreenIndex(int value) {
  currentScreenIndex = Clamp(value);
}

// The first page sits at 0 and the last at 1: with 5 pages, page 3 is at 3 / 4 = 0.75.
float Swipe::PagePosition(int page) const {
  if (screensCount <= 1) return 0;
  return static_cast<float>(page) / static_cast<float>(screensCount - 1);
}

void Swipe::ScreensNumber(int value) {
  if (value < 0) {
    engine::log::warning("carousel '" + object().name() + "' cannot have " + std::to_string(value) +
                         " pages; using none");
    value = 0;
  }
  screensCount = value;
  // A shorter carousel must not keep pointing past its last page.
  ScreenIndex(currentScreenIndex);
  AdjustScreen();
}

void Swipe::on_start() {
  ScreenIndex(initialScreenIndex);
  if (scrollRect) {
    listeners.push_back(scrollRect->add_value_changed_listener(
        [this](engine::Vec2 value) { OnValueChanged(value); }));
  } else {
    engine::log::warning("carousel '" + object().name() + "' has no scroll view");
  }
  if (nextButton) {
    listeners.push_back(nextButton->add_listener([this] {
      HideArrows();
      ScreenIndex(currentScreenIndex + 1);
      SwipeAnimation();
    }));
  }
  if (previousButton) {
    listeners.push_back(previousButton->add_listener([this] {
      HideArrows();
      ScreenIndex(currentScreenIndex - 1);
      SwipeAnimation();
    }));
  }
  AdjustScreen();
}

void Swipe::AdjustScreen() {
  if (!content) return;
  content->set_size({static_cast<float>(screensCount) * kPageWidth, content->size().y});
}

void Swipe::OnValueChanged(engine::Vec2 value) {
  // A change per scroll event, not per second: a step of 0.003 gives 0.3, which is over
  // kFlickSpeed.
  scrollSpeed = (value.x - lastValue.x) * 100.0f;
  lastValue = value;
  // nearbyint rounds halves to the even neighbour.
  const float spread = static_cast<float>(LastPage());
  // With 4 pages, 0.4 gives 1.2 and so page 1. A position scrolled beyond either end is clamped by
  // ScreenIndex.
  ScreenIndex(static_cast<int>(std::nearbyint(value.x * spread)));
}

void Swipe::on_late_update() {
  if (!engine::Input::exists()) return;
  const engine::Input& input = engine::Input::current();
  if (input.pointer_pressed_this_frame()) {
    // A snap left running would keep moving the view against the player's drag.
    swipeTween.kill();
    // A press starts a new gesture: the speed left by a stopped snap is not the player's.
    scrollSpeed = 0;
    ShowArrows();
  }
  if (!input.pointer_released_this_frame() || !scrollRect) return;
  const float offPage =
      std::abs(PagePosition(currentScreenIndex) - scrollRect->horizontal_normalized_position());
  // Already resting on a page, as after a plain tap: no snap starts, and the arrows shown by the
  // press stay.
  if (offPage <= kRestTolerance) return;
  // The index is already the nearest page here. With 3 pages, a release at 0.1 is nearest to page
  // 0; a forward flick makes it 1, so the snap goes to 0.5.
  if (scrollSpeed > kFlickSpeed) {
    ScreenIndex(currentScreenIndex + 1);
  } else if (scrollSpeed < -kFlickSpeed) {
    ScreenIndex(currentScreenIndex - 1);
  }
  SwipeAnimation();
}

void Swipe::SwipeAnimation() {
  HideArrows();
  // One snap at a time: a new one (an arrow pressed mid-snap) takes over from where the view is.
  swipeTween.kill();
  if (!scrollRect) return;
  engine::TweenOptions options;
  options.on_complete = [this] { ShowArrows(); };
  swipeTween = engine::tween_horizontal_scroll(*scrollRect, PagePosition(currentScreenIndex),
                                               kSnapSeconds, std::move(options));
}

void Swipe::GoToInitialScreen(bool immediate) {
  ScreenIndex(initialScreenIndex);
  if (!immediate) {
    SwipeAnimation();
    return;
  }
  swipeTween.kill();
  if (scrollRect) scrollRect->set_horizontal_normalized_position(PagePosition(currentScreenIndex));
  ShowArrows();
}

void Swipe::PreviousScreen() {
  AdjustScreen();
  ScreenIndex(currentScreenIndex - 1);
  if (scrollRect) scrollRect->set_horizontal_normalized_position(PagePosition(currentScreenIndex));
}

void Swipe::NextScreen() {
  AdjustScreen();
  ScreenIndex(currentScreenIndex + 1);
  if (scrollRect) scrollRect->set_horizontal_normalized_position(PagePosition(currentScreenIndex));
}

void Swipe::HideArrows() {
  // The arrows are switched as a pair; with only one assigned, it is left as it is.
  if (!nextButton || !previousButton) return;
  nextButton->object().set_active(false);
  previousButton->object().set_active(false);
}

void Swipe::ShowArrows() {
  if (!nextButton || !previousButton) return;
  // With one page or none, both comparisons are against 0 and both arrows stay hidden.
  previousButton->object().set_active(currentScreenIndex != 0);
  nextButton->object().set_active(currentScreenIndex != LastPage());
}

}  // namespace shell
