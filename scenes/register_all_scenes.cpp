/*
 * Fills the scene manager's table from scene name to builder function. Nothing is built here: the
 * functions are handed over uncalled, each to receive a Scene when it runs.
 */
#include "scenes/register_all_scenes.h"

#include "engine/core/scene_manager.h"
#include "scenes/account_screens.h"
#include "scenes/cafe_screen.h"
#include "scenes/coming_soon_screen.h"
#include "scenes/main_menu_screen.h"
#include "scenes/poster_route_screen.h"
#include "scenes/scene_builders.h"
#include "shell/modal_name.h"
#include "shell/scene_name.h"

namespace scenes {

// A new screen's builder belongs above the final call, which fills in for names that have none.
// The builders share one signature, taking an engine::Scene by reference.
void register_all_scenes(engine::SceneManager& scenes) {
  using shell::ModalName;
  using shell::SceneName;
  scenes.register_builder(SceneName::Splash, build_splash_scene);
  scenes.register_builder(SceneName::Login, build_login_screen);
  scenes.register_builder(SceneName::Register, build_register_screen);
  scenes.register_builder(SceneName::RecoverPassword, build_recover_password_screen);
  scenes.register_builder(SceneName::Profile, build_profile_screen);
  scenes.register_builder(SceneName::MainMenu, build_main_menu_screen);
  scenes.register_builder(SceneName::Game_Totem, build_poster_route_screen);
  scenes.register_builder(SceneName::Game_TotemScan, build_poster_scan_screen);
  scenes.register_builder(SceneName::StickersDownload, build_stickers_download_screen);
  scenes.register_builder(SceneName::DigitalPrintsDownload, build_digital_prints_download_screen);
  // This name is a literal and not one of the SceneName or ModalName constants, so code that opens
  // the scene has to spell it exactly the same way.
  scenes.register_builder("RaycastCanvas_Foreground", build_raycast_canvas_foreground_scene);
  // Modals are registered in the same table as full screens, so their names must not clash with
  // scene names.
  scenes.register_builder(ModalName::Modal_Background, build_modal_background_scene);
  scenes.register_builder(ModalName::Modal_Notification, build_modal_notification_scene);
  scenes.register_builder(ModalName::Modal_Loading, build_modal_loading_scene);
  scenes.register_builder(ModalName::Modal_WrongAnswer, build_modal_wrong_answer_scene);
  scenes.register_builder(ModalName::Modal_Reward, build_modal_reward_scene);
  scenes.register_builder(SceneName::Game_Cafe, build_cafe_screen);
  // A development entry (--scene CupHolders): nothing in the game opens it.
  scenes.register_builder("CupHolders", build_cup_holders_scene);
  // Last, so that only the screens still missing get a stand-in.
  register_coming_soon_screens(scenes);
}

}  // namespace scenes
