/*
 * Sets its flag before asking for the fade, so repeated calls return early.
 */
#include "shell/screen_exit.h"

#include "shell/fade_manager.h"

namespace shell {

void ScreenExit::Leave() {
  if (leaving_) return;
  leaving_ = true;
  FadeManager::LoadScene(scene_, engine::LoadMode::Single, {}, {}, 0.5f, 0.5f, false);
}

}  // namespace shell
