/*
 * Prepares a runtime to play the game. Install only registers the catalogue, the plug-ins and a
 * Splash builder; the builder's own work happens when LoadFirstScene loads that scene, so Install
 * must run first. The builder lays down the objects in a fixed order, points the start-up
 * component at the server and can redirect what follows the splash.
 */
#include "app/game_boot.h"

#include "api/api_factory.h"
#include "api/start_api.h"
#include "app/desktop_plugins.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/core/scene_manager.h"
#include "engine/core/scene_object.h"
#include "engine/net/http_client.h"
#include "engine/platform/platform.h"
#include "foundation/data_controller.h"
#include "foundation/sound_manager.h"
#include "scenes/register_all_scenes.h"
#include "scenes/scene_builders.h"
#include "shell/back_key_handler.h"
#include "shell/scene_name.h"
#include "shell/splash_controller.h"

namespace app::game_boot {

void Install(engine::Runtime& runtime, const std::string& serverUrl,
             const std::string& sceneAfterSplash) {
  scenes::register_all_scenes(runtime.scenes());
  RegisterDesktopPlugins(engine::Platform::current().plugins());
  // The strings are captured by copy because the builder runs after Install has returned, when its
  // arguments may be gone.
  runtime.scenes().register_builder(
      shell::SceneName::Splash, [serverUrl, sceneAfterSplash](engine::Scene& scene) {
        // They are made before the splash's own objects: the bootstrap must stay the last root.
        scene.create_object("SoundManager").add_component<Tavrix::SoundManager>();
        scene.create_object("BackKeyHandler").add_component<shell::BackKeyHandler>();
        // The registry is filled on the splash's first frame, seconds before any screen asks it.
        auto& start = scene.create_object("StartAPI").add_component<API::StartAPI>();
        start.DeployEnviroment = API::DeploymentEnvironments::Development;
        start.DeploymentEnviroments =
            API::StartAPI::LoadDeploymentAsset(engine::Platform::current().resources());
        start.OverrideUrl = serverUrl;
        scenes::build_splash_scene(scene);
        // An empty name keeps the follow-up that the splash was built with. The redirect needs the
        // finished objects, so it comes after build_splash_scene.
        if (sceneAfterSplash.empty()) return;
        for (const auto& root : scene.roots())
          if (auto* splash = root->get_component_in_children<shell::SplashController>())
            splash->sceneAfterSplash = sceneAfterSplash;
      });
}

// Install reads an empty name as no redirect, but here it is looked up like any other.
std::optional<std::string> SceneAfterSplashError(const std::string& name) {
  if (name == shell::SceneName::Splash) return "--scene: the splash is where the game starts";
  // The catalogue alone, so a wrong name is told before a server or a window starts.
  engine::SceneManager catalogue;
  scenes::register_all_scenes(catalogue);
  if (!catalogue.has_builder(name)) return "--scene: there is no scene named '" + name + "'";
  return std::nullopt;
}

bool LoadFirstScene(engine::Runtime& runtime) {
  return runtime.scenes().load_now(shell::SceneName::Splash, engine::LoadMode::Single) != nullptr;
}

// These are reached through static accessors, so making a new Runtime would not reset them.
void ForgetProcessState() {
  Tavrix::DataController::GetAll().clear();
  API::APIFactory::ResetForTesting();
  engine::HttpClient::shared().cancel_all();
  engine::HttpClient::clear_default_headers();
}

}  // namespace app::game_boot
