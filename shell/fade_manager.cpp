/*
 * Covers and uncovers the screen by tweening one overlay's alpha, and chains scene loads and
 * unloads between the two through callbacks. FadeIn and FadeOut both go through Fade, which opens
 * the input blocker and then starts FadeRoutine; that tweens, closes the blocker and calls back.
 * LoadScene nests these steps: cover, HeldBackLoad, uncover. The static functions work on the one
 * instance that Initialize registers, so it has to run before the first fade.
 */
#include "shell/fade_manager.h"

#include "engine/core/color.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/log/log.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_tweens.h"
#include "shell/held_back_load.h"
#include "shell/raycast_canvas_manager.h"

namespace shell {

FadeManager* FadeManager::instance = nullptr;

void FadeManager::Initialize() {
  // A second manager destroys its own object, while a repeated call on the registered one changes
  // nothing.
  if (instance) {
    if (instance != this) object().destroy();
    return;
  }
  instance = this;
  object().mark_survive_scene_changes();
}

void FadeManager::on_destroy() {
  if (instance == this) instance = nullptr;
}

void FadeManager::FadeIn(float duration, std::function<void()> OnEndFadeIn, bool useSpriteOnFade) {
  // Target 0 is a clear overlay: "in" and "out" describe the scene, not the overlay, so FadeOut
  // goes to 1.
  Fade(0, duration, std::move(OnEndFadeIn), useSpriteOnFade);
}

void FadeManager::FadeOut(float duration, std::function<void()> OnEndFadeOut,
                          bool useSpriteOnFade) {
  Fade(1, duration, std::move(OnEndFadeOut), useSpriteOnFade);
}

void FadeManager::Fade(float target, float duration, std::function<void()> callback,
                       bool useSpriteOnFade) {
  // The callback is dropped along with the fade, so work chained behind it, such as the load in
  // LoadScene, does not start.
  if (!instance) {
    engine::log::warning("no fade manager is running; the fade is skipped");
    return;
  }
  if (instance->backgroundImage)
    instance->backgroundImage->color =
        useSpriteOnFade ? engine::Color::white() : engine::Color::black();
  RaycastCanvasManager::OpenRaycastCanvas([target, duration, callback] {
    // Checked again because the manager may have been destroyed between the request and this
    // callback.
    if (!instance) return;
    instance->object().start_routine(instance->FadeRoutine(target, duration, callback));
  });
}

engine::Routine FadeManager::FadeRoutine(float target, float duration,
                                         std::function<void()> callback) {
  if (fadeBackground) {
    engine::TweenOptions options;
    // Unscaled time keeps the fade moving when the game's time scale is slowed or zero.
    options.unscaled = true;
    co_await engine::tween_alpha(*fadeBackground, target, duration, options);
  } else {
    engine::log::warning("the fade manager has no overlay; the fade only waits");
  }
  // The blocker is closed before the callback, so a callback that starts another fade opens it
  // anew and is not undone by this close.
  RaycastCanvasManager::CloseRaycastCanvas();
  if (callback) callback();
}

void FadeManager::LoadScene(std::string sceneName, engine::LoadMode mode,
                            std::function<void()> OnComplete, std::function<void()> OnFinishFadeIn,
                            float fadeOutDuration, float fadeInDuration, bool useSpriteOnFade) {
  FadeOut(
      fadeOutDuration,
      [=] {
        // Everything is captured by value, because LoadScene has returned by the time the fade
        // ends.
        if (!instance) return;
        instance->object().start_routine(
            HeldBackLoad(sceneName, mode, OnComplete, [=](bool loaded) {
              // A scene that cannot load leaves the old screen in place: uncover it rather than
              // leave the player on black, but report nothing as finished.
              FadeIn(fadeInDuration, loaded ? OnFinishFadeIn : nullptr, useSpriteOnFade);
            }));
      },
      useSpriteOnFade);
}

void FadeManager::UnloadScene(std::string sceneName, bool useFade, std::function<void()> OnComplete,
                              float fadeDuration, bool useSpriteOnFade) {
  // This only requests the unload and does not wait for it, so without a fade OnComplete runs
  // right after the request.
  auto unload = [sceneName] { engine::Runtime::current().scenes().unload_async(sceneName); };
  if (!useFade) {
    unload();
    if (OnComplete) OnComplete();
    return;
  }
  // This open is paired with the close after the fade-in, on top of the pair inside each of the
  // two fades.
  RaycastCanvasManager::OpenRaycastCanvas([=] {
    FadeOut(
        fadeDuration,
        [=] {
          unload();
          FadeIn(
              fadeDuration,
              [=] {
                RaycastCanvasManager::CloseRaycastCanvas([=] {
                  if (OnComplete) OnComplete();
                });
              },
              useSpriteOnFade);
        },
        useSpriteOnFade);
  });
}

void FadeManager::SetActiveScene(const std::string& sceneName) {
  engine::Runtime::current().scenes().set_active_scene(sceneName);
}

void FadeManager::SetFadeEnabledByState(bool state) {
  if (!instance || !instance->fadeBackground) {
    engine::log::warning("no fade overlay to set");
    return;
  }
  // Same scale as the Fade targets: true gives 1, covered, and false gives 0, clear.
  instance->fadeBackground->set_alpha(state ? 1.0f : 0.0f);
}

}  // namespace shell
