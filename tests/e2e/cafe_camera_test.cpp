// The café game played for real: the camera films the virtual table, the natural-feature
// tracker finds the cards in the rendered pixels, and the test moves and turns the cards with
// mouse drags and the wheel, as a player would.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/ar/camera_feed.h"
#include "engine/ar/camera_service.h"
#include "engine/ui/canvas.h"
#include "engine/ui/input.h"
#include "engine/ui/rect_transform.h"
#include "games/cafe/cafe_table.h"
#include "games/cafe/line.h"
#include "rewards/all_rewards.h"
#include "shell/modal_name.h"
#include "tests/e2e/cafe_fixture.h"

namespace cafe_test {
namespace {

class CafeCameraTest : public CafeTest {
 protected:
  CafeCameraTest() {
    engine::CameraService::set_opener({});
    engine::CameraChoice choice;
    choice.synchronous = true;
    engine::CameraService::set_choice(choice);
  }
  ~CafeCameraTest() override { engine::CameraService::set_choice({}); }

  engine::CameraFeed* Feed() {
    return harness.component<engine::CameraFeed>("Game_Cafe:CafeCanvas/CameraView");
  }
  CafeTable* Table() {
    engine::CameraFeed* feed = Feed();
    return feed ? dynamic_cast<CafeTable*>(feed->virtual_scene()) : nullptr;
  }
  // A point of the table as a canvas point over the camera picture.
  engine::Vec2 OnScreen(engine::Vec2 table_point) {
    const engine::Vec2 px = Table()->to_frame(table_point);
    const engine::Rect r = Feed()->object().get_component<engine::RectTransform>()->canvas_rect();
    return {r.x + px.x / static_cast<float>(Table()->frame_width()) * r.width,
            r.y + r.height - px.y / static_cast<float>(Table()->frame_height()) * r.height};
  }
  std::int16_t Word(const char* card) {
    auto* line = harness.component<Line>(std::string("Game_Cafe:") + card);
    return line ? line->Id() : -1;
  }
  // The table point at shares (u, v) of the card's width and height from its centre.
  static engine::Vec2 OnCard(const CafeTable::Card& c, float u, float v) {
    const float a = c.spin_degrees * 3.14159265f / 180.0f;
    const engine::Vec2 local{u * c.width, v * c.height};
    return {c.centre.x + local.x * std::cos(a) - local.y * std::sin(a),
            c.centre.y + local.x * std::sin(a) + local.y * std::cos(a)};
  }
  // A point of the card that no other card covers, as a player would pick it up.
  std::optional<engine::Vec2> GrabPoint(const CafeTable::Card& c) {
    for (float v : {0.0f, -0.3f, 0.3f, -0.42f, 0.42f})
      for (float u : {0.0f, -0.3f, 0.3f, -0.42f, 0.42f}) {
        const engine::Vec2 p = OnCard(c, u, v);
        if (Table()->card_at(Table()->to_frame(p)) == c.name) return p;
      }
    return std::nullopt;
  }
  // At the start a player sees the whole of every card: the picture is not cut at the screen's
  // sides, and neither the title bar nor the hint lies over a card.
  void ExpectEveryCardWhole() {
    auto rect = [&](const std::string& path) {
      auto* r = harness.component<engine::RectTransform>("Game_Cafe:CafeCanvas" + path);
      EXPECT_NE(r, nullptr) << path;
      return r ? r->canvas_rect() : engine::Rect{};
    };
    const engine::Rect screen = rect("");
    const engine::Rect bars[] = {rect("/SafeArea/Content/TopBar"), rect("/SafeArea/Content/Hint")};
    for (const char* name : kCards) {
      const auto c = Table()->card(name);
      ASSERT_TRUE(c.has_value()) << name;
      float low = screen.y + screen.height, high = screen.y;
      for (const auto& [u, v] :
           {std::pair{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}}) {
        const engine::Vec2 p = OnScreen(OnCard(*c, u, v));
        EXPECT_TRUE(p.x >= screen.x && p.x <= screen.x + screen.width && p.y >= screen.y &&
                    p.y <= screen.y + screen.height)
            << name << " is cut off at (" << p.x << ", " << p.y << ")";
        low = std::min(low, p.y);
        high = std::max(high, p.y);
      }
      for (const engine::Rect& bar : bars)
        EXPECT_TRUE(high < bar.y || low > bar.y + bar.height)
            << name << " (" << low << " to " << high << ") lies under the bar from " << bar.y
            << " to " << bar.y + bar.height;
    }
  }
  // Drags the card to a place on the table and turns it square with the wheel.
  void Place(const std::string& card, engine::Vec2 to) {
    const auto now = Table()->card(card);
    ASSERT_TRUE(now.has_value()) << card;
    const auto grab = GrabPoint(*now);
    ASSERT_TRUE(grab.has_value()) << card << " is covered";
    ui->drag(OnScreen(*grab), OnScreen(to + (*grab - now->centre)), 12);
    step();
    const float steps = -now->spin_degrees / CafeTable::kDegreesPerWheelStep;
    if (steps != 0) {
      input().push_wheel(OnScreen(to) * engine::Canvas::scale_factor(), steps);
      step();
    }
  }
};

TEST_F(CafeCameraTest, SolvedOnTheVirtualTableWithTheRealTracker) {
  OpenCafe();
  ASSERT_NE(Table(), nullptr);
  ASSERT_TRUE(
      Until([&] { return Word("xicara") >= 0 && Word("bule") >= 0 && Word("grao") >= 0; }, 240))
      << "the tracker did not find all three cards on the table";
  step(30);
  EXPECT_TRUE(Screenshot("cafe_table"));
  ExpectEveryCardWhole();

  std::vector<std::string> byWord(3);
  for (const char* card : kCards) byWord[static_cast<std::size_t>(Word(card))] = card;
  // A column in reading order, edge to edge, in the middle of the table.
  for (std::size_t i = 0; i < 3; ++i)
    Place(byWord[i], {0.0f, (static_cast<float>(i) - 1.0f) * 0.0755f});
  ASSERT_TRUE(Until([&] { return Solved(); }, 300)) << "the joints did not form";
  // The outer pieces snap onto the middle one; the picture is of them at rest, glowing, before
  // the rewards cover them.
  auto poses = [&] {
    std::vector<engine::Vec3> at;
    for (const char* card : kCards)
      at.push_back(
          harness.component<Line>(std::string("Game_Cafe:") + card)->object().world_position());
    return at;
  };
  auto before = poses();
  int still = 0;  // frames in a row in which no piece moved
  ASSERT_TRUE(Until(
      [&] {
        const auto now = poses();
        still = now == before ? still + 1 : 0;
        before = now;
        return still == 2;
      },
      60))
      << "the pieces are still moving";
  EXPECT_TRUE(rewardsShown.empty()) << "the reward modal hides the pieces before they rest";
  EXPECT_FALSE(harness.scenes().is_loaded(shell::ModalName::Modal_Reward));
  EXPECT_TRUE(Screenshot("cafe_snap"));
  ASSERT_TRUE(Until([&] { return !rewardsShown.empty(); }));
  step(40);
  EXPECT_TRUE(Screenshot("cafe_reward_modal"));
  EXPECT_TRUE(AllCafeRewardsUnlocked());
}

// A right-drag turns the card it starts on by its horizontal distance, whichever way the
// pointer wanders up or down, and leaves where every card lies alone.
TEST_F(CafeCameraTest, RightDragTurnsTheCardUnderThePointerByItsHorizontalDistance) {
  OpenCafe();
  ASSERT_NE(Table(), nullptr);
  const auto before = Table()->card("bule");
  ASSERT_TRUE(before.has_value());
  const auto grab = GrabPoint(*before);
  ASSERT_TRUE(grab.has_value());
  const auto other = Table()->card("grao");
  const float scale = engine::Canvas::scale_factor();
  const engine::Vec2 start = OnScreen(*grab) * scale;
  // One frame pixel to the right, in canvas units; the drag goes 60 of them in a few moves.
  const engine::Vec2 a = Table()->to_frame(*grab);
  const engine::Vec2 one_px = OnScreen(Table()->to_table(a + engine::Vec2{1, 0})) - OnScreen(*grab);
  input().push_secondary_down(start);
  step();
  for (int i = 1; i <= 3; ++i) {
    input().push_pointer_move(start +
                              engine::Vec2{one_px.x * 20.0f * i, (i % 2 ? 8.0f : -8.0f)} * scale);
    step();
  }
  input().push_secondary_up(start + engine::Vec2{one_px.x * 60.0f, 0} * scale);
  step();
  const auto after = Table()->card("bule");
  ASSERT_TRUE(after.has_value());
  EXPECT_NEAR(after->spin_degrees - before->spin_degrees, 60 * CafeTable::kDegreesPerDragPixel,
              0.05f);
  EXPECT_NEAR(after->centre.x, before->centre.x, 1e-6f);
  EXPECT_NEAR(after->centre.y, before->centre.y, 1e-6f);
  EXPECT_FLOAT_EQ(Table()->card("grao")->spin_degrees, other->spin_degrees);
  // Started on the bare table, a right-drag turns nothing.
  const engine::Vec2 bare{4, 4};
  ASSERT_FALSE(Table()->card_at(bare).has_value());
  std::vector<float> spins;
  for (const char* card : kCards) spins.push_back(Table()->card(card)->spin_degrees);
  const engine::Vec2 from = OnScreen(Table()->to_table(bare)) * scale;
  input().push_secondary_down(from);
  step();
  input().push_pointer_move(from + engine::Vec2{one_px.x * 80, 0} * scale);
  input().push_secondary_up(from + engine::Vec2{one_px.x * 80, 0} * scale);
  step();
  for (std::size_t i = 0; i < spins.size(); ++i)
    EXPECT_FLOAT_EQ(Table()->card(kCards[i])->spin_degrees, spins[i]) << kCards[i];
}

}  // namespace
}  // namespace cafe_test
