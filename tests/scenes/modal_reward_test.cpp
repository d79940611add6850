/*
 * Checks the reward modal: how it arranges rewards, how its animated stickers play, and what is
 * let go on closing. A test stores a ModalRewards record in DataController and then opens the
 * modal through ModalManager, which is the order needed because the modal takes its rewards from
 * that store. Most checks read the finished object tree; layouts are compared as short strings,
 * using the same letters that open() accepts as input.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/scene_object.h"
#include "engine/log/log_capture.h"
#include "engine/platform/platform.h"
#include "engine/render/ui_renderer.h"
#include "engine/testing/frame_checks.h"
#include "engine/ui/image.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/video_player_component.h"
#include "foundation/data_controller.h"
#include "rewards/all_rewards.h"
#include "rewards/gif_ui.h"
#include "rewards/modal_rewards.h"
#include "shell/modal_manager.h"
#include "shell/modal_name.h"
#include "tests/shell/modal_fixture.h"

namespace {

constexpr const char* kContent = "Modal_Reward:ModalCanvas/SafeArea/Content/Panel/Content";

std::shared_ptr<const engine::Texture> picture(const std::string& name, int w, int h) {
  auto t = std::make_shared<engine::Texture>();
  t->name = name;
  t->width = w;
  t->height = h;
  // The cast comes first so that the whole product is computed as size_t: 108 x 192 x 4 gives
  // 82944 bytes. All four channels get 200, alpha included.
  t->rgba.assign(static_cast<std::size_t>(w) * h * 4, 200);
  return t;
}

// A letter other than P or A gives a sticker. The animated reward carries a clip made from no
// data, which is enough for the tests that look only at layout or at the render target.
ModalReward reward(char kind) {
  switch (kind) {
    case 'P':
      return {ModalRewardType::Wallpaper, picture("print", 108, 192), nullptr};
    case 'A':
      return {ModalRewardType::AnimatedSticker, picture("still", 64, 64),
              engine::VideoClip::from_memory({}, "clip")};
    default:
      return {ModalRewardType::Sticker, picture("sticker", 64, 64), nullptr};
  }
}

// Content's children as letters: P a print, S a sticker, A an animated sticker, [..] a column.
std::string describe(const engine::SceneObject& o) {
  const std::string& n = o.name();
  if (n == "RewardDigitalPrint") return "P";
  if (n == "RewardSticker") return "S";
  if (n == "RewardAnimatedSticker") return "A";
  // An object with an unexpected name is written out with its children, as in "Other(S)", so a
  // stray object shows in the failed comparison. Columns recurse in the same way but print as
  // brackets.
  std::string out = n == "Vertical Group" ? "[" : n + "(";
  for (const auto& c : o.children()) out += describe(*c);
  return out + (n == "Vertical Group" ? "]" : ")");
}

class ModalRewardTest : public shell_test::ModalTest {
 protected:
  void SetUp() override {
    ModalTest::SetUp();
    // The store is reached through static calls and outlives the fixture, so the record is removed
    // both before and after each test.
    Tavrix::DataController::Remove<ModalRewards>();
  }
  void TearDown() override { Tavrix::DataController::Remove<ModalRewards>(); }

  void open(const std::string& kinds, std::function<void()> onClose = {}) {
    ModalRewards record;
    // The order of the letters is the order of the rewards in the record.
    for (char k : kinds) record.rewards.push_back(reward(k));
    Tavrix::DataController::Add(record);
    open_modal(std::move(onClose));
  }
  // Opens the modal with whatever is stored, for tests that make their own record or want none.
  void open_modal(std::function<void()> onClose = {}) {
    // The callback shares ownership of the flag, so it can still run after this function has given
    // up waiting and returned.
    auto done = std::make_shared<bool>(false);
    shell::ModalManager::OpenModal(
        shell::ModalName::Modal_Reward, true, [done] { *done = true; }, std::move(onClose));
    ASSERT_TRUE(harness.advance_until([&] { return *done; }, 200));
  }
  std::string layout() {
    engine::SceneObject* content = harness.find(kContent);
    if (!content) return "no content";
    std::string out;
    for (const auto& c : content->children()) out += describe(*c);
    return out;
  }
  engine::log::LogCapture logs;
};

struct LayoutCase {
  const char* name;
  const char* rewards;
  const char* children;
};

TEST_F(ModalRewardTest, LaysOutEveryCase) {
  // Prints come first, each standing alone. The other rewards are then taken two at a time, in
  // order, into columns, and one left over stands without a column: "SSS" gives "[SS]S". In "PSPS"
  // the two stickers become neighbours once the prints are taken out, hence "PP[SS]".
  const LayoutCase cases[] = {
      {"cafe five", "PSSAA", "P[SS][AA]"},
      {"route three", "PSA", "P[SA]"},
      {"one sticker", "S", "S"},
      {"three stickers", "SSS", "[SS]S"},
      {"prints between stickers", "PSPS", "PP[SS]"},
      {"empty", "", ""},
  };
  for (const LayoutCase& c : cases) {
    SCOPED_TRACE(c.name);
    open(c.rewards);
    EXPECT_EQ(layout(), c.children);
    // The modal is closed completely before the next row, so each layout comes from a freshly
    // opened one.
    close_and_settle(shell::ModalName::Modal_Reward);
    EXPECT_FALSE(loaded(shell::ModalName::Modal_Reward));
  }
}

TEST_F(ModalRewardTest, ColumnIsContentTallAsWideAsItsItemsWithFortyBetween) {
  open("SA");
  engine::SceneObject* column = harness.find(std::string(kContent) + "/Vertical Group");
  ASSERT_NE(column, nullptr);
  auto* rt = column->get_component<engine::RectTransform>();
  auto* content = harness.component<engine::RectTransform>(kContent);
  ASSERT_EQ(column->children().size(), 2u);
  auto* first = column->children()[0]->get_component<engine::RectTransform>();
  auto* second = column->children()[1]->get_component<engine::RectTransform>();
  EXPECT_FLOAT_EQ(rt->size().y, content->size().y);
  // The width is compared with the first item only.
  EXPECT_FLOAT_EQ(rt->size().x, first->size().x);
  const engine::Rect a = first->canvas_rect(), b = second->canvas_rect();
  // With y upward, a.y is the first item's bottom edge and b.y + b.height the second's top edge.
  // If the second reached from 0 to 100, the first would have to start at 140.
  EXPECT_NEAR(a.y - (b.y + b.height), 40.0f, 0.01f);  // y grows upward: first above second
  // The column gets its size from its rectangle, not by being scaled.
  EXPECT_FLOAT_EQ(column->local_scale.x, 1.0f);
}

TEST_F(ModalRewardTest, PrintKeepsItsAspectRatio) {
  open("P");
  auto* image =
      harness.component<engine::Image>(std::string(kContent) + "/RewardDigitalPrint/Image");
  ASSERT_NE(image, nullptr);
  EXPECT_TRUE(image->preserve_aspect);
  ASSERT_TRUE(image->texture.get());
  EXPECT_EQ(image->texture.get()->name, "print");
}

TEST_F(ModalRewardTest, NoStoredRecordOpensEmptyAndSaysSo) {
  // SetUp has removed any record, so the modal finds nothing to show.
  open_modal();
  EXPECT_EQ(layout(), "");
  EXPECT_TRUE(logs.contains("no ModalRewards stored"));
}

TEST_F(ModalRewardTest, CloseCallbackRunsOnce) {
  int closes = 0;
  open("PSA", [&] { ++closes; });
  ASSERT_TRUE(ui->press("Modal_Reward:ModalCanvas/SafeArea/Content/Panel/CloseButton"));
  // Goes on well past the press, so that a second call of the callback would be counted too.
  harness.advance_seconds(2);
  EXPECT_EQ(closes, 1);
  EXPECT_TRUE(opened().empty());
}

// A real clip from the catalogue: it loops through 100 x 100 targets while the modal is open,
// and nothing of it stays alive once the modal has closed.
TEST_F(ModalRewardTest, AnimatedStickerLoopsUntilCloseThenItsTargetIsReleased) {
  auto catalogue = AllRewards::Load();
  ASSERT_FALSE(catalogue->videos.empty());
  auto clip = catalogue->videos[0].video();
  ASSERT_FALSE(clip->empty());
  Tavrix::DataController::Add(
      ModalRewards{{{ModalRewardType::AnimatedSticker, picture("still", 8, 8), clip}}});
  open_modal();
  auto* gif = harness.component<GifUI>(std::string(kContent) + "/RewardAnimatedSticker/Gif");
  ASSERT_NE(gif, nullptr);
  ASSERT_TRUE(gif->renderTexture());
  EXPECT_EQ(gif->renderTexture()->width(), 100);
  EXPECT_EQ(gif->renderTexture()->height(), 100);
  // Held weakly so that the test itself does not keep the target alive.
  std::weak_ptr<engine::RenderTexture> target = gif->renderTexture();
  // A reference into the component, so it may be used only while the modal is open.
  auto& player = gif->object().get_component<engine::VideoPlayerComponent>()->player;
  EXPECT_TRUE(player.looping());
  // Two and a half lengths take the player past the clip's end twice and stop it in mid-clip, so a
  // clip that did not loop would have finished by now.
  harness.advance_seconds(clip->length() * 2.5);
  EXPECT_TRUE(player.is_playing());
  // The image on screen has to show the very target that the clip is drawn into.
  EXPECT_EQ(gif->_rawImage->render_texture, gif->renderTexture());

  close_and_settle(shell::ModalName::Modal_Reward);
  step(2);
  EXPECT_TRUE(target.expired());
}

TEST_F(ModalRewardTest, ReplayLetsThePreviousTargetGo) {
  open("A");
  auto* gif = harness.component<GifUI>(std::string(kContent) + "/RewardAnimatedSticker/Gif");
  ASSERT_NE(gif, nullptr);
  std::weak_ptr<engine::RenderTexture> first = gif->renderTexture();
  gif->Play(engine::VideoClip::from_memory({}, "other"));
  // No frame passes between Play and this check, so Play itself has to release the old target.
  EXPECT_TRUE(first.expired());
  EXPECT_TRUE(gif->renderTexture());
}

// The café game's five rewards from the real catalogue, on a phone-like screen whose status and
// navigation bars are outside the safe area.
TEST_F(ModalRewardTest, CafeFiveScreenshotFitsTheSafeArea) {
  // The height comes to 1704, so the area runs from 96 to 1800 on a screen 1920 high.
  constexpr engine::Rect kSafe{0, 96, 1080, 1920 - 96 - 120};
  harness.platform().screen().set_safe_area(kSafe);
  auto catalogue = AllRewards::Load();
  // Print 11 is read below, so the list needs at least 12 entries.
  ASSERT_GE(catalogue->digitalPrints.size(), 12u);
  ModalRewards record;
  record.rewards.push_back(
      {ModalRewardType::Wallpaper, catalogue->digitalPrints[11].texture(), {}});
  // Stills 9 and 10 go in first, then the animated stickers with the same indexes. That order puts
  // each kind in its own column.
  for (int i : {9, 10})
    record.rewards.push_back({ModalRewardType::Sticker, catalogue->stickers[i].texture(), {}});
  for (int i : {9, 10})
    record.rewards.push_back({ModalRewardType::AnimatedSticker,
                              catalogue->animatedStickers[i].texture(),
                              catalogue->videos[i].video()});
  Tavrix::DataController::Add(record);
  open_modal();
  step(20);
  EXPECT_EQ(layout(), "P[SS][AA]");
  const auto file = engine::testing::UiDriver::screenshot_path("rewards/reward_modal_cafe.png");
  ASSERT_TRUE(ui->screenshot(file)) << file;
  // The picture is not compared with a stored one; this only makes sure that something was drawn.
  EXPECT_FALSE(engine::testing::is_blank(ui->renderer().pixels()));
  auto* panel =
      harness.component<engine::RectTransform>("Modal_Reward:ModalCanvas/SafeArea/Content/Panel");
  ASSERT_NE(panel, nullptr);
  const engine::Rect p = panel->canvas_rect();
  EXPECT_GE(p.y, kSafe.y);
  EXPECT_LE(p.y + p.height, kSafe.y + kSafe.height);
  // Every item lies inside the panel.
  engine::SceneObject* content = harness.find(kContent);
  // A column counts as one child here, and only the left and right edges are compared.
  for (const auto& child : content->children()) {
    const engine::Rect r = child->get_component<engine::RectTransform>()->canvas_rect();
    EXPECT_GE(r.x, p.x);
    EXPECT_LE(r.x + r.width, p.x + p.width);
  }
}

}  // namespace
