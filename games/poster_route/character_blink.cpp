/*
 * Fades the two portrait images in opposite directions and gives the routine a wait to suspend on.
 * Fade and wait begin together, so a wait of 2 s is 0.5 s of movement and 1.5 s of rest.
 */
#include "games/poster_route/character_blink.h"

#include "engine/core/tween_runner.h"
#include "engine/ui/image.h"

namespace {

engine::Color white(float alpha) {
  return {1, 1, 1, alpha};
}

void fade(engine::Image* image, float alpha, engine::SceneObject& link) {
  if (!image) return;
  engine::TweenOptions options;
  options.link = &link;
  engine::tween_color(
      image->color, white(alpha), CharacterBlink::kCrossFadeSeconds,
      [image](engine::Color c) { image->color = c; }, options);
}

}  // namespace

void CharacterBlink::ShowBAtOnce() {
  if (imageA) imageA->color = white(0);
  if (imageB) imageB->color = white(1);
}

// With `seconds` below kCrossFadeSeconds the next fade would start before this one has ended.
engine::WaitSeconds CharacterBlink::CrossFadeAndWait(bool eyesOpen, double seconds) {
  fade(imageA, eyesOpen ? 1.0f : 0.0f, object());
  fade(imageB, eyesOpen ? 0.0f : 1.0f, object());
  return engine::wait_seconds(seconds);
}
