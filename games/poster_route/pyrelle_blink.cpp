/*
 * Repeats a blink cycle of 2.5 s without end.
 */
#include "games/poster_route/pyrelle_blink.h"

engine::Routine PyrelleBlink::StartAnim() {
  ShowBAtOnce();
  // B already shows, so this first fade serves only as a wait.
  co_await CrossFadeAndWait(false, 0.5);
  for (;;) {
    co_await CrossFadeAndWait(true, 2.0);
    co_await CrossFadeAndWait(false, 0.5);
  }
}
