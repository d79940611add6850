/*
 * Boots the game's managers in a headless harness and runs the account screens against a scripted
 * backend or, once one is handed in, a live HTTP client. The constructor clears process-wide
 * state, installs the scripted API, registers the scenes and subscribes to modal events; open()
 * then goes through a boot scene and the fade manager to the wanted screen. A frame hook moves the
 * backend along, so answers come in as frames advance. The destructor removes the hook and
 * subscriptions and clears the shared state again.
 */
#include "tests/screens/account/account_fixture.h"

#include <algorithm>

#include "api/api_factory.h"
#include "engine/core/scene.h"
#include "engine/net/http_client.h"
#include "engine/platform/platform.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/label.h"
#include "foundation/data_controller.h"
#include "foundation/data_event.h"
#include "scenes/manager_templates.h"
#include "scenes/register_all_scenes.h"
#include "shell/close_modal_struct.h"
#include "shell/fade_manager.h"
#include "shell/initialize_project.h"
#include "shell/modal_controller_notification.h"
#include "shell/modal_manager.h"
#include "shell/modal_name.h"
#include "shell/open_modal_struct.h"
#include "shell/scene_name.h"

namespace account_test {

namespace {

// A subscription is identified by its owner and one of these tags, which lets the destructor
// unregister with an empty function.
constexpr int kOpenTag = 1;
constexpr int kCloseTag = 2;

// Searching backwards from position 0 is a prefix test: "Modal_Loading" matches, a name with
// "Modal_" further in does not.
bool IsOverlayScene(const std::string& name) {
  return name == "RaycastCanvas_Foreground" || name.rfind("Modal_", 0) == 0;
}

}  // namespace

AccountRun::AccountRun() {
  // The data store, the bus, the registry and the default headers are process-wide: every test
  // starts from a clean slate, as a fresh launch would.
  Tavrix::DataController::GetAll().clear();
  engine::HttpClient::clear_default_headers();
  API::APIFactory::ResetForTesting();
  auto scripted = std::make_unique<ScriptedApi>();
  // The raw pointer has to be taken before the move below, which hands the object to the factory.
  api = scripted.get();
  API::APIFactory::Initialize("", std::move(scripted), false);

  driver = std::make_unique<engine::testing::UiDriver>(harness);
  auto& scenes = harness.scenes();
  // The full set goes in first, so that the MainMenu builder registered below takes the place of
  // the real one.
  scenes::register_all_scenes(scenes);
  // The menu is somebody else's screen, with requests of its own: a bare stand-in keeps every
  // scripted answer for the account screens.
  scenes.register_builder(shell::SceneName::MainMenu,
                          [](engine::Scene& scene) { scene.create_object("MenuStandIn"); });
  scenes.register_builder("Boot", [](engine::Scene& scene) {
    scene.create_object("InitializeProject")
        .add_component<shell::InitializeProject>(scenes::manager_templates());
  });

  // Runs before each frame's update, so an answer that is due can reach the screens in the same
  // frame. Both pointers are tested on every call because use_live_client switches from one to the
  // other during a run.
  hook_ = harness.runtime().add_frame_hook(engine::FramePhase::BeforeUpdate, [this] {
    if (api) api->Tick();
    // Against a real server the answer is waited for on the sockets, bounded, never slept for.
    if (live_ && live_->pending() > 0) live_->poll_wait(20);
  });

  // Each event also notes whether the loading modal is loaded at that moment, so a test can tell a
  // notification opened over it from one opened after it left.
  Tavrix::DataEvent::Register<shell::OpenModalStruct>(
      Tavrix::DataObserver<shell::OpenModalStruct>::Callable(
          this, kOpenTag, [this](const shell::OpenModalStruct& e) {
            events_.push_back({"open " + e.modalName, loaded(shell::ModalName::Modal_Loading)});
          }));
  Tavrix::DataEvent::Register<shell::CloseModalStruct>(
      Tavrix::DataObserver<shell::CloseModalStruct>::Callable(
          this, kCloseTag, [this](const shell::CloseModalStruct& e) {
            events_.push_back({"close " + e.modalName, loaded(shell::ModalName::Modal_Loading)});
          }));
}

// The hook and both subscriptions capture this object, so they are removed before its members go.
AccountRun::~AccountRun() {
  Tavrix::DataEvent::Unregister<shell::OpenModalStruct>(
      Tavrix::DataObserver<shell::OpenModalStruct>::Callable(this, kOpenTag, {}));
  Tavrix::DataEvent::Unregister<shell::CloseModalStruct>(
      Tavrix::DataObserver<shell::CloseModalStruct>::Callable(this, kCloseTag, {}));
  harness.runtime().remove_frame_hook(hook_);
  detach_live_client();
  API::APIFactory::ResetForTesting();
  engine::HttpClient::clear_default_headers();
  Tavrix::DataController::GetAll().clear();
}

// Clearing api stops the hook from ticking the script. The client is only borrowed and must be
// given up through detach_live_client before it is destroyed.
void AccountRun::use_live_client(engine::HttpClient& client) {
  api = nullptr;
  live_ = &client;
}

// Without a live client nothing is cancelled, so the destructor can call this even after a test
// has done so.
void AccountRun::detach_live_client() {
  if (live_) live_->cancel_all();
  live_ = nullptr;
}

void AccountRun::open(const std::string& screen) {
  harness.scenes().load_now("Boot", engine::LoadMode::Single);
  // One frame for the boot scene's InitializeProject to run before the fade manager is asked for a
  // screen.
  harness.advance_frames(1);
  shell::FadeManager::LoadScene(screen);
  // Three things must hold at once within 600 frames: the screen is the current one, the fade is
  // fully clear and the touch blocker is unloaded. A missing fade manager gives an alpha of -1, so
  // it cannot pass for a clear overlay.
  ASSERT_TRUE(harness.advance_until(
      [&] {
        return this->screen() == screen && overlay_alpha() == 0 &&
               !loaded("RaycastCanvas_Foreground");
      },
      600))
      << "the screen " << screen << " did not come up";
  // Modal events from the boot are forgotten, so a test's sequence starts with what the screen
  // itself does.
  events_.clear();
}

bool AccountRun::loaded(const std::string& scene) {
  for (engine::Scene* s : harness.scenes().loaded_scenes())
    if (s->name() == scene) return true;
  return false;
}

std::string AccountRun::screen() {
  for (engine::Scene* s : harness.scenes().loaded_scenes())
    if (!IsOverlayScene(s->name()) && s->name() != "Boot") return s->name();
  return "";
}

float AccountRun::overlay_alpha() const {
  if (!shell::FadeManager::instance || !shell::FadeManager::instance->fadeBackground) return -1;
  return shell::FadeManager::instance->fadeBackground->alpha();
}

std::optional<std::string> AccountRun::shown_notification() {
  for (engine::Scene* s : harness.scenes().loaded_scenes()) {
    if (s->name() != shell::ModalName::Modal_Notification) continue;
    for (const auto& root : s->roots()) {
      auto* c = root->get_component_in_children<shell::ModalController_Notification>();
      // A controller without a message label, or one set up under another modal's name, is passed
      // over; if none is left, the result is the same as with no notification open.
      if (c && c->message && c->thisModalName == shell::ModalName::Modal_Notification)
        return c->message->text();
    }
  }
  return std::nullopt;
}

std::vector<std::string> AccountRun::modal_sequence() const {
  std::vector<std::string> out;
  for (const ModalEvent& e : events_) out.push_back(e.what);
  return out;
}

std::vector<std::string> AccountRun::opened_scenes() const {
  return shell::ModalManager::instance ? shell::ModalManager::instance->openedScenes
                                       : std::vector<std::string>{};
}

std::vector<std::string> AccountRun::pages_opened_by(engine::Button& button) {
  std::vector<std::string> opened;
  harness.platform().urls().set_launcher([&](const std::string& url) {
    opened.push_back(url);
    // Reports the page as opened, so the clicked button's code carries on as after a successful
    // launch.
    return true;
  });
  button.click();
  // The list dies with this call; an empty launcher would start a real browser instead.
  harness.platform().urls().set_launcher([](const std::string&) { return false; });
  return opened;
}

}  // namespace account_test
