#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/connection.h"
#include "engine/core/tween.h"
#include "engine/core/vec2.h"

namespace engine {
class Button;
class RectTransform;
class ScrollView;
}  // namespace engine

namespace shell {

// Turns a horizontal scroll view into a paged carousel: pages 1080 units wide, a snap to the
// nearest page on release (or one page further after a flick), optional arrow buttons. The
// scroll view should have its own inertia off, or it keeps moving under the snap.
class Swipe : public engine::Component {
 public:
  static constexpr float kPageWidth = 1080;
  static constexpr double kSnapSeconds = 0.3;
  static constexpr float kFlickSpeed = 0.2f;
  static constexpr float kRestTolerance = 0.005f;

  int currentScreenIndex = 0;
  int initialScreenIndex = 0;
  int screensCount = 2;
  engine::ScrollView* scrollRect = nullptr;
  engine::RectTransform* content = nullptr;
  engine::Button* nextButton = nullptr;      // optional
  engine::Button* previousButton = nullptr;  // optional
  engine::TweenHandle swipeTween;
  engine::Vec2 lastValue{};
  float scrollSpeed = 0;

  int ScreenIndex() const { return currentScreenIndex; }
  int ScreensNumber() const { return screensCount; }
  // Stores the count and resizes the content at once.
  void ScreensNumber(int value);

  void GoToInitialScreen(bool immediate);
  // Jump one page at once, without a snap and without touching the arrows.
  void PreviousScreen();
  void NextScreen();

  // The scroll view's normalized position of page `page` (0 for a carousel of one page or
  // none, where pages have no spread to divide).
  float PagePosition(int page) const;

 protected:
  void on_start() override;
  void on_late_update() override;

 private:
  void ScreenIndex(int value);
  int Clamp(int value) const;
  int LastPage() const;
  void AdjustScreen();
  void OnValueChanged(engine::Vec2 value);
  void SwipeAnimation();
  void HideArrows();
  void ShowArrows();

  // The scroll and arrow listeners: the arrows may outlive the carousel.
  std::vector<engine::Connection> listeners;
};

}  // namespace shell
