#pragma once

#include "engine/core/tween.h"

namespace engine {

class CanvasGroup;
class ScrollView;

// Tweens from the current value, linked to the component's object so that they die with it.
TweenHandle tween_alpha(CanvasGroup& group, float to, double duration, TweenOptions options = {});
TweenHandle tween_horizontal_scroll(ScrollView& view, float to, double duration,
                                    TweenOptions options = {});

}  // namespace engine
