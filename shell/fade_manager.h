#pragma once

#include <functional>
#include <string>

#include "engine/core/load_mode.h"
#include "engine/core/routine.h"
#include "shell/manager.h"

namespace engine {
class CanvasGroup;
class Image;
}  // namespace engine

namespace shell {

// Every screen change goes through here: a full-screen overlay covers the screen (fade out),
// the next scene loads behind it, and the overlay uncovers the new scene (fade in). Each fade
// runs inside the input blocker, and every routine runs on this manager's own object, so a
// transition outlives the scene that started it.
class FadeManager : public Manager {
 public:
  FadeManager(engine::CanvasGroup* fadeBackground = nullptr,
              engine::Image* backgroundImage = nullptr)
      : fadeBackground(fadeBackground), backgroundImage(backgroundImage) {}

  engine::CanvasGroup* fadeBackground = nullptr;  // alpha 0: screen visible, 1: covered
  engine::Image* backgroundImage = nullptr;

  static FadeManager* instance;

  // OnComplete runs when the new scene was released for activation (before the fade-in);
  // OnFinishFadeIn once the overlay is clear again and the blocker released.
  static void LoadScene(std::string sceneName, engine::LoadMode mode = engine::LoadMode::Single,
                        std::function<void()> OnComplete = {},
                        std::function<void()> OnFinishFadeIn = {}, float fadeOutDuration = 0.5f,
                        float fadeInDuration = 0.5f, bool useSpriteOnFade = false);
  static void FadeIn(float duration = 0.5f, std::function<void()> OnEndFadeIn = {},
                     bool useSpriteOnFade = false);
  static void FadeOut(float duration = 0.5f, std::function<void()> OnEndFadeOut = {},
                      bool useSpriteOnFade = false);
  static void UnloadScene(std::string sceneName, bool useFade = false,
                          std::function<void()> OnComplete = {}, float fadeDuration = 0.5f,
                          bool useSpriteOnFade = false);
  static void SetActiveScene(const std::string& sceneName);
  // Covers (true) or uncovers (false) the screen at once: no tween, no blocker.
  static void SetFadeEnabledByState(bool state);

  void Initialize() override;

 protected:
  void on_destroy() override;

 private:
  static void Fade(float target, float duration, std::function<void()> callback,
                   bool useSpriteOnFade);
  engine::Routine FadeRoutine(float target, float duration, std::function<void()> callback);
};

}  // namespace shell
