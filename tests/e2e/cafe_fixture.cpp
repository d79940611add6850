/*
 * Drives the café scene by standing in for its camera: the opener set here gives the scene a
 * tracker whose cards the test shows and moves. A frame hook records each opening of the reward
 * modal, and whether the rewards were unlocked by then. OpenCafe comes first, since the scene's
 * camera request is what fills `scripted`; ShowCardsApart then tells which card got which word,
 * and its result goes to LayInOrder.
 */
#include "tests/e2e/cafe_fixture.h"

#include <algorithm>

#include "engine/ar/camera_pipeline.h"
#include "engine/ar/camera_service.h"
#include "engine/core/scene.h"
#include "engine/core/scene_manager.h"
#include "engine/core/scene_object.h"
#include "foundation/data_controller.h"
#include "games/cafe/line.h"
#include "games/cafe/lines.h"
#include "rewards/all_rewards.h"
#include "shell/fade_manager.h"
#include "shell/modal_name.h"
#include "shell/scene_name.h"

namespace cafe_test {

namespace {
constexpr float kDepth = 0.35f;
constexpr float kCardHeight = 0.075f;
const int kPrints[] = {9, 10, 11};
const int kStickers[] = {9, 10};
}  // namespace

CafeTest::CafeTest() {
  engine::CameraService::set_opener([this](engine::CameraRequest request) {
    auto tracker = std::make_unique<engine::ScriptedImageTracker>(std::move(request.library));
    // The pipeline takes ownership of the tracker, so `scripted` is a borrowed pointer, usable
    // while that pipeline lives.
    scripted = tracker.get();
    return engine::CameraPipeline::synchronous(nullptr, std::move(tracker));
  });
  harness.runtime().add_frame_hook(engine::FramePhase::BeforeUpdate, [this] {
    const bool shown = loaded(shell::ModalName::Modal_Reward);
    // The modal stays loaded over many frames; the flag lets it be recorded once per opening. Both
    // vectors grow together, so one index reads both.
    if (shown && !waitingForClose_) {
      rewardsShown.push_back(Tavrix::DataController::Get<ModalRewards>());
      unlockedWhenShown.push_back(AllCafeRewardsUnlocked());
      waitingForClose_ = true;
    }
    if (!shown) waitingForClose_ = false;
  });
  boot();
}

CafeTest::~CafeTest() {
  // The opener captures `this` and the data store belongs to the process, so both are emptied
  // before another test's fixture is built.
  engine::CameraService::set_opener({});
  Tavrix::DataController::GetAll().clear();
}

bool CafeTest::Until(const std::function<bool()>& done, int frames) {
  return harness.advance_until(done, frames);
}

void CafeTest::OpenCafe() {
  scripted = nullptr;
  shell::FadeManager::LoadScene(shell::SceneName::Game_Cafe);
  ASSERT_TRUE(Until([&] { return first_scene() == shell::SceneName::Game_Cafe; }));
  step(60);  // the fade in
}

std::vector<std::string> CafeTest::ShowCardsApart() {
  float x = -0.25f;
  for (const char* card : kCards) {
    scripted->show(card, {{x, -0.3f, kDepth}, {}});
    x += 0.25f;
    step(2);  // one at a time: the dealing order is the showing order
  }
  // Indexed by word id. A card with no Line, or with an id outside 0 to 2, leaves an empty slot
  // that callers can test for.
  std::vector<std::string> byWord(3);
  for (const char* card : kCards) {
    auto* line = harness.component<Line>(std::string("Game_Cafe:") + card);
    EXPECT_NE(line, nullptr) << card;
    if (line && line->Id() >= 0 && line->Id() < 3)
      byWord[static_cast<std::size_t>(line->Id())] = card;
  }
  return byWord;
}

void CafeTest::LayInOrder(const std::vector<std::string>& byWord, float misalign, int glideFrames) {
  for (std::size_t i = 0; i < byWord.size(); ++i) {
    // Centres the column on the middle card: indices 0, 1 and 2 give y of -0.075, 0 and 0.075.
    const float y = (static_cast<float>(i) - 1.0f) * kCardHeight;
    const engine::Quat turn = engine::Quat::axis_angle({0, 0, 1}, i == 0 ? misalign : 0);
    scripted->show(byWord[i], {{0.0f, y, kDepth}, turn});
  }
  step(glideFrames);
}

bool CafeTest::Solved() {
  auto* lines = harness.component<Lines>("Game_Cafe:Puzzle");
  return lines && lines->Ended();
}

void CafeTest::CloseModal(const std::string& modal) {
  ASSERT_TRUE(Until([&] {
    const auto open = opened();
    return std::find(open.begin(), open.end(), modal) != open.end() && !blocker_loaded();
  })) << modal;
  step(40);  // the panel scales in
  ASSERT_TRUE(ui->press(modal + ":ModalCanvas/SafeArea/Content/Panel/CloseButton")) << modal;
  ASSERT_TRUE(Until([&] {
    const auto open = opened();
    return std::find(open.begin(), open.end(), modal) == open.end() && !blocker_loaded();
  })) << modal;
  step();
}

bool CafeTest::Screenshot(const std::string& name) {
  return ui->screenshot(engine::testing::UiDriver::screenshot_path(name + ".png"));
}

bool CafeTest::AllCafeRewardsUnlocked() {
  for (int k : kPrints)
    if (!AllRewards::IsUnlocked(AllRewards::DigitalPrintKey(k))) return false;
  for (int k : kStickers)
    if (!AllRewards::IsUnlocked(AllRewards::StickerKey(k)) ||
        !AllRewards::IsUnlocked(AllRewards::AnimatedStickerKey(k)))
      return false;
  return true;
}

// Scans keys 0 to 11 of the three kinds, wider than the café's own, so a stray unlock outside its
// range is noticed too.
bool CafeTest::AnyCafeRewardUnlocked() {
  for (int k = 0; k < 12; ++k)
    if (AllRewards::IsUnlocked(AllRewards::DigitalPrintKey(k)) ||
        AllRewards::IsUnlocked(AllRewards::StickerKey(k)) ||
        AllRewards::IsUnlocked(AllRewards::AnimatedStickerKey(k)))
      return true;
  return false;
}

}  // namespace cafe_test
