#include "games/poster_route/pyrelle_blink.h"

#include "engine/core/routine_waits.h"
#include "games/poster_route/blink_routine.h"

engine::Routine PyrelleBlink::StartAnim() {
  blink::Set(imageA, 0, imageB, 1);
  blink::CrossFade(imageA, 0, imageB, 1, &object());
  co_await engine::wait_seconds(0.5);
  for (;;) {
    blink::CrossFade(imageA, 1, imageB, 0, &object());
    co_await engine::wait_seconds(2.0);
    blink::CrossFade(imageA, 0, imageB, 1, &object());
    co_await engine::wait_seconds(0.5);
  }
}
