/*
 * Starts tweens that go from the value read at the call to the target, linearly in the t they are
 * given; timing is left to the runtime's tweens.
 */
#include "engine/ui/ui_tweens.h"

#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/scroll_view.h"

namespace engine {

TweenHandle tween_alpha(CanvasGroup& group, float to, double duration, TweenOptions options) {
  // The callback keeps a raw pointer to the component, so the tween is linked to its object by
  // default. A link chosen by the caller is kept.
  if (!options.link) options.link = &group.object();
  const float from = group.alpha();
  CanvasGroup* g = &group;
  return Runtime::current().tweens().add(
      duration, [g, from, to](float t) { g->set_alpha(from + (to - from) * t); },
      std::move(options));
}

TweenHandle tween_horizontal_scroll(ScrollView& view, float to, double duration,
                                    TweenOptions options) {
  if (!options.link) options.link = &view.object();
  const float from = view.horizontal_normalized_position();
  ScrollView* v = &view;
  return Runtime::current().tweens().add(
      duration,
      [v, from, to](float t) { v->set_horizontal_normalized_position(from + (to - from) * t); },
      std::move(options));
}

}  // namespace engine
