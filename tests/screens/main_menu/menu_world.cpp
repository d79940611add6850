/*
 * Builds a headless game around the main menu and gives tests a way to start it and look inside.
 * The constructor resets process-wide state, puts a scripted transport into the endpoint registry
 * and registers scene builders by name. Start then loads Boot, whose component receives the
 * manager templates, before the requested screen. The button and notification queries look up live
 * components by scene and object path, so the object names used in the builders must stay in step
 * with them.
 */
#include "tests/screens/main_menu/menu_world.h"

#include "api/account/user_data.h"
#include "api/api_factory.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/platform/platform.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_object.h"
#include "foundation/data_controller.h"
#include "rewards/all_rewards.h"
#include "screens/main_menu/coming_soon_controller.h"
#include "screens/main_menu/main_menu_controller.h"
#include "screens/main_menu/main_menu_ui.h"
#include "shell/fade_manager.h"
#include "shell/initialize_project.h"
#include "shell/modal_background_controller.h"
#include "shell/modal_background_ui.h"
#include "shell/modal_controller.h"
#include "shell/modal_controller_notification.h"
#include "shell/modal_manager.h"
#include "shell/modal_ui.h"
#include "shell/raycast_canvas_manager.h"

namespace {

// The fixed name Canvas is the first path element that button() and notification() look up.
engine::SceneObject& canvas(engine::Scene& scene, int order = 0) {
  engine::SceneObject& root = scene.create_object("Canvas");
  root.add_component<engine::RectTransform>();
  root.add_component<engine::Canvas>().set_sorting_order(order);
  return root;
}

engine::Button& plain_button(engine::SceneObject& parent, const std::string& name) {
  engine::RectTransform& rt = engine::add_ui_child(parent, name);
  rt.object().add_component<engine::Image>();
  return rt.object().add_component<engine::Button>();
}

shell::Manager* fade_manager(engine::Scene& scene) {
  // 30000 lies above the default 0 of the screens and modals and below the 32000 of the foreground
  // blocker.
  engine::SceneObject& root = canvas(scene, 30000);
  root.set_name("FadeManager");
  auto& group = root.add_component<engine::CanvasGroup>();
  group.set_alpha(0);
  group.set_blocks_touches(false);
  auto& overlay = engine::add_ui_child(root, "Overlay");
  overlay.stretch_to_parent();
  auto& image = overlay.object().add_component<engine::Image>();
  image.catches_touches = false;
  return &root.add_component<shell::FadeManager>(&group, &image);
}

// Both kinds share canvas, panel and ModalUI; the flag picks the controller. Message must sit
// directly under Panel, since notification() reads Canvas/Panel/Message.
void modal_scene(engine::Scene& scene, bool notification) {
  engine::SceneObject& root = canvas(scene);
  auto& panel = engine::add_ui_child(root, "Panel");
  auto& ui = root.add_component<shell::ModalUI>(&panel);
  if (!notification) {
    root.add_component<shell::ModalController>(&ui);
    return;
  }
  auto& message = engine::add_ui_child(panel.object(), "Message").object();
  auto& label = message.add_component<engine::Label>();
  auto& close = plain_button(panel.object(), "Close");
  root.add_component<shell::ModalController_Notification>(&ui, &label, &close);
}

void register_scenes(engine::SceneManager& scenes) {
  scenes.register_builder("Boot", [](engine::Scene& s) {
    s.create_object("Boot").add_component<shell::InitializeProject>(
        std::vector<shell::ManagerTemplate>{
            fade_manager,
            [](engine::Scene& sc) -> shell::Manager* {
              return &sc.create_object("ModalManager").add_component<shell::ModalManager>();
            },
            [](engine::Scene& sc) -> shell::Manager* {
              return &sc.create_object("Blocker").add_component<shell::RaycastCanvasManager>();
            }});
  });
  scenes.register_builder("RaycastCanvas_Foreground", [](engine::Scene& s) {
    engine::add_ui_child(canvas(s, 32000), "Blocker").object().add_component<engine::Image>();
  });
  scenes.register_builder("Modal_Background", [](engine::Scene& s) {
    engine::SceneObject& root = canvas(s);
    auto& group = root.add_component<engine::CanvasGroup>();
    auto& ui = root.add_component<shell::ModalBackgroundUI>(&group);
    root.add_component<shell::ModalBackgroundController>(&ui);
  });
  scenes.register_builder("Modal_Loading", [](engine::Scene& s) { modal_scene(s, false); });
  scenes.register_builder("Modal_Notification", [](engine::Scene& s) { modal_scene(s, true); });
  for (const char* name : {"Login", "Profile", "StickersDownload", "DigitalPrintsDownload",
                           "Game_Cafe", "Game_Totem_Swipe"}) {
    // The lambda captures nothing, so these scenes differ only in the name they are registered
    // under.
    scenes.register_builder(name, [](engine::Scene& s) {
      engine::SceneObject& root = canvas(s);
      // The right side of an assignment is evaluated first since C++17, so the button exists
      // before the controller is added.
      root.add_component<screens::ComingSoonController>().backButton =
          &plain_button(root, "BackButton");
    });
  }
  scenes.register_builder("MainMenu", [](engine::Scene& s) {
    engine::SceneObject& root = canvas(s);
    auto& ui = root.add_component<screens::MainMenuUI>();
    ui.profileButton = &plain_button(root, "ProfileButton");
    ui.cafeButton = &plain_button(root, "CafeButton");
    ui.totemButton = &plain_button(root, "TotemButton");
    ui.stickerButton = &plain_button(root, "StickerButton");
    ui.digitalPrintButton = &plain_button(root, "DigitalPrintButton");
    ui.facebookButton = &plain_button(root, "FacebookButton");
    ui.instagramButton = &plain_button(root, "InstagramButton");
    ui.youtubeButton = &plain_button(root, "YoutubeButton");
    ui.linkedinButton = &plain_button(root, "LinkedinButton");
    ui.allRewards = AllRewards::Load();
    // Added last, so the buttons and the catalogue are in place whatever the controller reads when
    // it is created.
    root.add_component<screens::MainMenuController>(&ui);
  });
}

}  // namespace

MenuWorld::MenuWorld() {
  // A new process starts with empty static stores and an uninitialised registry.
  Tavrix::DataController::GetAll().clear();
  API::APIFactory::ResetForTesting();
  auto scripted = std::make_unique<ScriptedApi>();
  // The raw pointer has to be taken before the move, which leaves scripted null. It is valid until
  // the registry is reset.
  api = scripted.get();
  API::APIFactory::Initialize(kBase, std::move(scripted), false);
  // Counts answers down once per frame ahead of the update phase. The hook uses api, so no frame
  // may run after the destructor resets the registry.
  harness.runtime().add_frame_hook(engine::FramePhase::BeforeUpdate, [this] { api->Tick(); });
  harness.platform().urls().set_launcher([this](const std::string& url) {
    opened_urls.push_back(url);
    return true;
  });
  register_scenes(harness.scenes());
}

MenuWorld::~MenuWorld() {
  // The static stores outlive this object, so they are emptied here too and the next test does not
  // inherit them.
  Tavrix::DataController::GetAll().clear();
  API::APIFactory::ResetForTesting();
}

void MenuWorld::Start(const std::string& scene) {
  // The managers come from Boot, so it loads and runs a frame before the screen that relies on
  // them.
  harness.scenes().load_now("Boot", engine::LoadMode::Single);
  harness.advance_frames(1);
  harness.scenes().load_now(scene, engine::LoadMode::Single);
  harness.advance_frames(1);
}

std::string MenuWorld::active_scene() const {
  auto* s = const_cast<engine::testing::Harness&>(harness).scenes().active_scene();
  return s ? s->name() : "";
}

bool MenuWorld::is_loaded(const std::string& scene) const {
  return const_cast<engine::testing::Harness&>(harness).scenes().is_loaded(scene);
}

engine::Button* MenuWorld::button(const std::string& name) const {
  // With MainMenu active, CafeButton becomes MainMenu:Canvas/CafeButton; other loaded scenes are
  // not searched.
  return harness.component<engine::Button>(active_scene() + ":Canvas/" + name);
}

std::optional<std::string> MenuWorld::notification() const {
  auto* label = harness.component<engine::Label>("Modal_Notification:Canvas/Panel/Message");
  // Tells a modal that is not loaded from one whose text is empty.
  if (!label) return std::nullopt;
  return label->text();
}

const std::vector<std::string>& MenuWorld::opened_modal_scenes() const {
  // Static so that the returned reference stays valid when there is no manager.
  static const std::vector<std::string> none;
  return shell::ModalManager::instance ? shell::ModalManager::instance->openedScenes : none;
}

float MenuWorld::fade_alpha() const {
  auto* fade = shell::FadeManager::instance;
  // -1 lies outside the 0 to 1 alpha range, so a missing overlay cannot pass for a transparent
  // one.
  return fade && fade->fadeBackground ? fade->fadeBackground->alpha() : -1.0f;
}
