#include "shell/splash_controller.h"

#include <string>

#include "api/token_store.h"
#include "engine/core/routine_waits.h"
#include "shell/fade_manager.h"
#include "shell/scene_name.h"

namespace shell {

void SplashController::on_start() {
  // The first frame: every component of the first scene has woken, so the managers exist.
  start_routine(ShowSplash());
}

engine::Routine SplashController::ShowSplash() {
  FadeManager::SetFadeEnabledByState(true);
  FadeManager::FadeIn(kFadeInSeconds, {}, false);
  co_await engine::wait_seconds(kShowSeconds);
  // A kept token is not checked here: a stale one still leads to the menu, which deals with a
  // rejected token itself. The header carries the token exactly as kept.
  const bool signedIn = API::TokenStore::ForPlatform().ApplyStoredToken();
  std::string next = signedIn ? SceneName::MainMenu : SceneName::Login;
  if (!sceneAfterSplash.empty()) next = sceneAfterSplash;
  FadeManager::LoadScene(next, engine::LoadMode::Single, {}, {}, kHandOverFadeOutSeconds,
                         kHandOverFadeInSeconds, false);
}

}  // namespace shell
