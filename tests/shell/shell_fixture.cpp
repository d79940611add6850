/*
 * Gives shell tests a headless game with its scenes registered, and reads back what is loaded and
 * what the managers hold. A test loads a scene, steps frames and then queries; the managers are
 * reached through static instances, so those queries have a fallback for before they exist.
 */
#include "tests/shell/shell_fixture.h"

#include "engine/core/scene.h"
#include "engine/net/http_client.h"
#include "engine/ui/canvas_group.h"
#include "scenes/manager_templates.h"
#include "scenes/register_all_scenes.h"
#include "shell/fade_manager.h"
#include "shell/initialize_project.h"
#include "shell/modal_manager.h"

namespace shell_test {

ShellTest::ShellTest() {
  ui = std::make_unique<engine::testing::UiDriver>(harness);
  scenes::register_all_scenes(harness.scenes());
  harness.scenes().register_builder("Boot", [](engine::Scene& scene) {
    scene.create_object("InitializeProject")
        .add_component<shell::InitializeProject>(scenes::manager_templates());
  });
  // Default headers are process-wide; a test must not see another's token.
  engine::HttpClient::clear_default_headers();
}

ShellTest::~ShellTest() {
  // The driver is built on the harness, so it goes while the harness still stands.
  ui.reset();
  engine::HttpClient::clear_default_headers();
}

void ShellTest::boot() {
  harness.scenes().load_now("Boot", engine::LoadMode::Single);
  step();
}

bool ShellTest::loaded(const std::string& scene) {
  return loaded_count(scene) > 0;
}

int ShellTest::loaded_count(const std::string& scene) {
  int n = 0;
  for (engine::Scene* s : harness.scenes().loaded_scenes())
    if (s->name() == scene) ++n;
  return n;
}

// -1 lies outside the alpha range, so a missing overlay cannot pass for a clear (0) or opaque (1)
// one.
float ShellTest::overlay_alpha() const {
  if (!shell::FadeManager::instance || !shell::FadeManager::instance->fadeBackground) return -1;
  return shell::FadeManager::instance->fadeBackground->alpha();
}

// Empty when nothing but the blocker is loaded.
std::string ShellTest::first_scene() {
  for (engine::Scene* s : harness.scenes().loaded_scenes())
    if (s->name() != "RaycastCanvas_Foreground") return s->name();
  return "";
}

std::vector<std::string> ShellTest::opened() const {
  return shell::ModalManager::instance ? shell::ModalManager::instance->openedScenes
                                       : std::vector<std::string>{};
}

}  // namespace shell_test
