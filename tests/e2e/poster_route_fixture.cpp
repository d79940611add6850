/*
 * Plays the poster route for the tests: boots the game, stands a scripted tracker in for the
 * camera and works the screens by pressing their buttons. Almost every helper first advances the
 * harness until the screen, modal or scene it needs is there, then presses, so a test reads as the
 * player's steps in order: OpenRoute, Scan, ChooseCharacter, then Scan, Answer and CloseModal for
 * each question. Opening a camera fills `scripted`, which Scan uses to show a poster and then
 * clears. Alongside, a frame hook collects the reward lists that tests compare against.
 */
#include "tests/e2e/poster_route_fixture.h"

#include <cmath>

#include "engine/ar/camera_pipeline.h"
#include "engine/ar/camera_service.h"
#include "engine/core/scene.h"
#include "engine/core/scene_manager.h"
#include "engine/core/scene_object.h"
#include "engine/platform/platform.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_view.h"
#include "foundation/data_controller.h"
#include "games/poster_route/question_ui.h"
#include "scenes/manager_templates.h"
#include "scenes/register_all_scenes.h"
#include "scenes/style.h"
#include "scenes/ui_kit.h"
#include "shell/fade_manager.h"
#include "shell/initialize_project.h"
#include "shell/modal_controller.h"
#include "shell/modal_manager.h"
#include "shell/modal_name.h"
#include "shell/modal_ui.h"
#include "shell/notification.h"
#include "shell/scene_name.h"
#include "shell/swipe.h"

namespace poster_route_test {

namespace {

// Until the game has its own reward modal: a panel with a close button, closed as any modal.
void build_stand_in_reward_modal(engine::Scene& scene) {
  // The object names matter: CloseModal presses ModalCanvas/SafeArea/Content/Panel/CloseButton, so
  // this panel has to answer to the same path as the other modals.
  engine::SceneObject& canvas = scenes::make_canvas(scene, "ModalCanvas");
  engine::SceneObject& content = scenes::make_safe_content(canvas);
  engine::RectTransform& panel = scenes::make_panel(content, "Panel", {920, 600});
  engine::Button& close =
      scenes::make_primary_button(panel.object(), "CloseButton", "OK", {0.5f, 0.0f}, {0, 64}, 792);
  auto& modal = canvas.add_component<shell::ModalUI>(&panel, &close);
  canvas.add_component<shell::ModalController>(&modal);
}

}  // namespace

PosterRouteTest::PosterRouteTest() {
  // Goes before boot, so the builder, the camera opener and the reward hook are in place from the
  // first booted frame.
  Prepare();
  boot();
}

void PosterRouteTest::Prepare() {
  if (!harness.scenes().has_builder(shell::ModalName::Modal_Reward))
    harness.scenes().register_builder(shell::ModalName::Modal_Reward, build_stand_in_reward_modal);
  engine::CameraService::set_opener([this](engine::CameraRequest request) {
    auto tracker = std::make_unique<engine::ScriptedImageTracker>(std::move(request.library));
    // Taken before the move: the pipeline owns the tracker afterwards, and `scripted` merely
    // borrows it.
    scripted = tracker.get();
    return engine::CameraPipeline::synchronous(nullptr, std::move(tracker));
  });
  // Remembers each new reward list the route stores for the reward modal (left in the store,
  // where the modal reads it).
  harness.runtime().add_frame_hook(engine::FramePhase::AfterLateUpdate, [this] {
    if (!Tavrix::DataController::Exist<ModalRewards>()) return;
    ModalRewards now = Tavrix::DataController::Get<ModalRewards>();
    auto same = [](const ModalRewards& a, const ModalRewards& b) {
      // Two lists count as the same when they have equal length and the same textures in the same
      // order; nothing else is compared.
      if (a.rewards.size() != b.rewards.size()) return false;
      for (std::size_t i = 0; i < a.rewards.size(); ++i)
        if (a.rewards[i].texture != b.rewards[i].texture) return false;
      return true;
    };
    // The list stays in the store, so the hook meets it again on later frames. Only a change is
    // recorded, which also means that a second reward with the same textures straight after the
    // first adds no entry.
    if (lastRewards && same(*lastRewards, now)) return;
    rewardsShown.push_back(now);
    lastRewards = now;
  });
}

void PosterRouteTest::RestartGame() {
  // The driver works on the harness, so it goes before the restart and is built anew after it.
  ui.reset();
  harness.restart();
  // The store is static and would carry the old run's data into the new one; the saved settings
  // are not touched here.
  Tavrix::DataController::GetAll().clear();
  ui = std::make_unique<engine::testing::UiDriver>(harness);
  scenes::register_all_scenes(harness.scenes());
  harness.scenes().register_builder("Boot", [](engine::Scene& scene) {
    scene.create_object("InitializeProject")
        .add_component<shell::InitializeProject>(scenes::manager_templates());
  });
  // Has to follow the registrations, because it looks for an existing reward modal builder before
  // adding its own.
  Prepare();
  boot();
}

bool PosterRouteTest::Screenshot(const std::string& name) {
  return ui->screenshot(engine::testing::UiDriver::screenshot_path(name + ".png"));
}

PosterRouteTest::~PosterRouteTest() {
  // The opener captured `this` and the service is static, so left in place it would outlive the
  // fixture.
  engine::CameraService::set_opener({});
  Tavrix::DataController::GetAll().clear();
}

bool PosterRouteTest::Until(const std::function<bool()>& done, int frames) {
  return harness.advance_until(done, frames);
}

void PosterRouteTest::OpenRoute() {
  shell::FadeManager::LoadScene(shell::SceneName::Game_Totem);
  ASSERT_TRUE(Until([&] { return first_scene() == shell::SceneName::Game_Totem; }));
  step(60);  // the fade in
}

// Fully shown means four things at once: full alpha, touches accepted, no fade overlay and no open
// modal. The group is looked up again on each check, so the wait may begin before the route scene
// exists.
bool PosterRouteTest::ShowsScreen(const std::string& screen) {
  return Until([&] {
    auto* group = harness.component<engine::CanvasGroup>(kScreens + screen);
    return group && group->alpha() >= 1.0f && group->blocks_touches() && overlay_alpha() <= 0 &&
           opened().empty();
  });
}

// Steps one frame even when the press failed, so the game has reacted by the time the caller
// looks.
bool PosterRouteTest::Press(const std::string& path) {
  const bool ok = ui->press(path);
  step();
  return ok;
}

std::string PosterRouteTest::Message() {
  auto* label = harness.component<engine::Label>(kScreens + "GoToPoster/Panel/Message");
  return label ? label->text() : "";
}

void PosterRouteTest::Scan(int poster) {
  ASSERT_TRUE(ShowsScreen("GoToPoster"));
  ASSERT_TRUE(Press(kScreens + "GoToPoster/Panel/OpenScanButton"));
  ASSERT_TRUE(Until([&] { return first_scene() == shell::SceneName::Game_TotemScan; }));
  // Filled in when the scanner opens its camera. Since each finished scan clears it, this cannot
  // pass on the tracker of an earlier one.
  ASSERT_NE(scripted, nullptr);
  scripted->show(std::to_string(poster), {{0, 0, 1.0f}, {}});
  ASSERT_TRUE(Until([&] { return first_scene() == shell::SceneName::Game_Totem; }));
  scripted = nullptr;  // went with the scanning scene
  step(45);
}

void PosterRouteTest::ChooseCharacter(const std::string& name) {
  ASSERT_TRUE(ShowsScreen("SelectCharacter"));
  ASSERT_TRUE(Press(kScreens + "SelectCharacter/" + name));
  step(20);
  ASSERT_TRUE(Press(kScreens + "SelectCharacter/ConfirmButton"));
}

// Finds the correct button by identity and returns its place counted from 1, as Answer expects: a
// match at index 1 gives 2, which presses "Answer2". A return of 0 means that nothing matched.
int PosterRouteTest::CorrectAnswer(const std::string& character, int routeIndex) {
  auto* q = harness.component<QuestionUI>(kScreens + "Quiz/" + character + "-" +
                                          std::to_string(routeIndex));
  if (!q) {
    ADD_FAILURE() << "no question " << character << "-" << routeIndex;
    return 0;
  }
  for (std::size_t i = 0; i < q->answerButtons.size(); ++i)
    if (q->answerButtons[i] == q->correctButton) return static_cast<int>(i) + 1;
  return 0;
}

std::string PosterRouteTest::QuestionPath(const std::string& character, int routeIndex) {
  return kScreens + "Quiz/" + character + "-" + std::to_string(routeIndex);
}

shell::Swipe* PosterRouteTest::QuizCarousel(const std::string& character, int routeIndex) {
  return harness.component<shell::Swipe>(QuestionPath(character, routeIndex) + "/Carousel");
}

// The index alone is not enough, as the view may still be sliding towards that page; the scroll
// position must also be within 0.0001 of it.
bool PosterRouteTest::CarouselRestsOn(const std::string& character, int routeIndex, int page) {
  shell::Swipe* swipe = QuizCarousel(character, routeIndex);
  return swipe && swipe->currentScreenIndex == page &&
         std::abs(swipe->scrollRect->horizontal_normalized_position() - swipe->PagePosition(page)) <
             1e-4f;
}

void PosterRouteTest::Answer(const std::string& character, int routeIndex, int n) {
  ASSERT_TRUE(ShowsScreen("Quiz"));
  const std::string pages = QuestionPath(character, routeIndex) + "/Carousel/Pages/";
  // The answers are on the second page: a player turns to it from the question.
  ASSERT_TRUE(Until([&] {
    return CarouselRestsOn(character, routeIndex, 0) || CarouselRestsOn(character, routeIndex, 1);
  }));
  if (CarouselRestsOn(character, routeIndex, 0)) {
    ASSERT_TRUE(Press(pages + "Question/Panel/AnswersButton"));
    ASSERT_TRUE(Until([&] { return CarouselRestsOn(character, routeIndex, 1); }));
  }
  ASSERT_TRUE(Press(pages + "Answers/Panel/Answer" + std::to_string(n)));
}

// Waits on the blocker as well as the modal list, both before the press and after it, so the next
// helper starts with nothing left over the screen.
void PosterRouteTest::CloseModal(const std::string& modal) {
  ASSERT_TRUE(Until([&] {
    const auto open = opened();
    return std::find(open.begin(), open.end(), modal) != open.end() && !blocker_loaded();
  })) << modal;
  step(40);  // the panel scales in
  ASSERT_TRUE(Press(modal + ":ModalCanvas/SafeArea/Content/Panel/CloseButton")) << modal;
  ASSERT_TRUE(Until([&] {
    const auto open = opened();
    return std::find(open.begin(), open.end(), modal) == open.end() && !blocker_loaded();
  })) << modal;
  step();
}

// A missing key reads as 0, just like a stored 0; HasKey tells them apart.
int PosterRouteTest::Stored(const std::string& key) {
  return harness.platform().settings().get_int(key, 0);
}

bool PosterRouteTest::HasKey(const std::string& key) {
  return harness.platform().settings().has_key(key);
}

// Reads the message from the data store, not from a label on screen.
std::string PosterRouteTest::NotificationText() {
  return Tavrix::DataController::Get<shell::Notification>().message;
}

}  // namespace poster_route_test
