#pragma once

#include "engine/core/routine.h"

namespace engine {
class Image;
}

// The cross-fade both character blinks are built from: A and B tinted white, only their
// alpha moving, over 0.5 s.
namespace blink {

inline constexpr double kCrossFadeSeconds = 0.5;

void Set(engine::Image* imageA, float alphaA, engine::Image* imageB, float alphaB);
void CrossFade(engine::Image* imageA, float alphaA, engine::Image* imageB, float alphaB,
               engine::SceneObject* link);

}  // namespace blink
