#include "games/poster_route/teshko_blink.h"

#include "engine/core/routine_waits.h"
#include "games/poster_route/blink_routine.h"

engine::Routine TeshkoBlink::StartAnim() {
  blink::Set(imageA, 0, imageB, 1);
  flashCount = 0;
  blink::CrossFade(imageA, 0, imageB, 1, &object());
  co_await engine::wait_seconds(0.5);
  for (;;) {
    blink::CrossFade(imageA, 1, imageB, 0, &object());
    co_await engine::wait_seconds(0.5);
    ++flashCount;
    if (flashCount >= 3) {
      co_await engine::wait_seconds(4.0);
      flashCount = 0;
    }
    blink::CrossFade(imageA, 0, imageB, 1, &object());
    co_await engine::wait_seconds(0.5);
  }
}
