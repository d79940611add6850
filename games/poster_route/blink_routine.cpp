/*
 * Sets or tweens the alpha of two images while their colour goes to white. Either image may be
 * null and is then skipped, and CrossFade only starts the tweens, so a caller that needs the end
 * must wait kCrossFadeSeconds itself.
 */
#include "games/poster_route/blink_routine.h"

#include "engine/core/tween_runner.h"
#include "engine/ui/image.h"

namespace blink {
namespace {

engine::Color white(float alpha) {
  return {1, 1, 1, alpha};
}

void fade(engine::Image* image, float alpha, engine::SceneObject* link) {
  if (!image) return;
  engine::TweenOptions options;
  options.link = link;
  // Starting from the image's present colour lets a fade begin at any alpha without a jump.
  engine::tween_color(
      image->color, white(alpha), kCrossFadeSeconds, [image](engine::Color c) { image->color = c; },
      options);
}

}  // namespace

void Set(engine::Image* imageA, float alphaA, engine::Image* imageB, float alphaB) {
  if (imageA) imageA->color = white(alphaA);
  if (imageB) imageB->color = white(alphaB);
}

void CrossFade(engine::Image* imageA, float alphaA, engine::Image* imageB, float alphaB,
               engine::SceneObject* link) {
  fade(imageA, alphaA, link);
  fade(imageB, alphaB, link);
}

}  // namespace blink
