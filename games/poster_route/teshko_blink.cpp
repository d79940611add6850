/*
 * Blinks through pairs of half-second fades without end, resting 4 s after the third: 3 × (0.5 +
 * 0.5) + 4 = 7 s.
 */
#include "games/poster_route/teshko_blink.h"

engine::Routine TeshkoBlink::StartAnim() {
  ShowBAtOnce();
  flashCount = 0;
  co_await CrossFadeAndWait(false, 0.5);
  for (;;) {
    co_await CrossFadeAndWait(true, 0.5);
    ++flashCount;
    if (flashCount >= 3) {
      co_await engine::wait_seconds(4.0);
      // The count restarts after the rest, so flashes() reads 3 during it and 0 to 2 otherwise.
      flashCount = 0;
    }
    co_await CrossFadeAndWait(false, 0.5);
  }
}
