/*
 * Builds one placeholder screen and registers it under several scene names. Registration stores a
 * small builder for each name, which later calls build_coming_soon_screen with its own title when
 * the scene is built. On the screen, the title bar's button and the large one in the panel share a
 * single path: the second clicks the first, and the controller knows only the first.
 */
#include "scenes/coming_soon_screen.h"

#include <string>

#include "engine/core/scene.h"
#include "engine/core/scene_manager.h"
#include "engine/core/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "foundation/sound_manager_struct.h"
#include "scenes/account_screen_kit.h"
#include "scenes/style.h"
#include "scenes/ui_kit.h"
#include "screens/main_menu/coming_soon_controller.h"
#include "shell/scene_name.h"

namespace scenes {

void build_coming_soon_screen(engine::Scene& scene, const char* title) {
  engine::SceneObject& content = account_kit::make_screen(scene, "ComingSoonCanvas");
  // The controller goes on the scene's first root, so this must follow make_screen, which gives
  // the scene its canvas.
  engine::SceneObject& root = *scene.roots().front();
  engine::Button& back = account_kit::make_title_bar(content, title);

  // Top-anchored rows run downwards: headline 72 to 168, message 192 to 328. The button is
  // anchored to the bottom edge instead, 64 units above it.
  engine::RectTransform& panel = make_panel(content, "Panel", {style::kPanelWidth, 560});
  engine::RectTransform& headline =
      make_rect(panel.object(), "Headline", {0.5f, 1.0f}, {0, -72}, {792, 96});
  add_label(headline.object(), "EM BREVE", style::kTitleSize, true, style::kPrimary);
  engine::RectTransform& line =
      make_rect(panel.object(), "Message", {0.5f, 1.0f}, {0, -192}, {792, 136});
  add_label(line.object(), "Esta parte do jogo chega em breve. Volte logo!", style::kBodySize,
            false, style::kInkOnSurface);
  engine::Button& again = make_primary_button(panel.object(), "BackToMenu", "VOLTAR AO MENU",
                                              {0.5f, 0.0f}, {0, 64}, 640);

  auto& controller = root.add_component<screens::ComingSoonController>();
  controller.backButton = &back;
  // Both lead to the same place; the controller ignores a second press while it fades.
  again.add_listener([&back] { back.click(); });
  // The sound is attached to `back` alone; a press on the lower button reaches it through
  // back.click(), so adding it there as well would play it twice.
  back.add_listener([] { Tavrix::SoundManagerStruct::PlaySound("Button"); });
}

// Call this after the real screens are registered: a name that already has a builder is skipped
// here.
void register_coming_soon_screens(engine::SceneManager& scenes) {
  struct Soon {
    const char* scene;
    const char* title;
  };
  for (const Soon& soon : {Soon{shell::SceneName::StickersDownload, "FIGURINHAS"},
                           Soon{shell::SceneName::DigitalPrintsDownload, "PAPÉIS DE PAREDE"},
                           Soon{shell::SceneName::Game_Totem, "ROTA DOS PÔSTERES"},
                           Soon{shell::SceneName::Game_Cafe, "JOGO DO CAFÉ"}}) {
    if (scenes.has_builder(soon.scene)) continue;
    // The title pointer is copied into the closure because `soon` refers to a list that is gone
    // after the loop, while the builder runs later. The text itself is a string literal and lives
    // as long as the program.
    scenes.register_builder(soon.scene, [title = soon.title](engine::Scene& scene) {
      build_coming_soon_screen(scene, title);
    });
  }
}

}  // namespace scenes
