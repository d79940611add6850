// The development scene "CupHolders": seven holders dragged with the mouse into a chain turn
// green one after another; a wrong link shows red.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/scene.h"
#include "engine/space/flat_piece.h"
#include "engine/space/space_view.h"
#include "engine/ui/rect_transform.h"
#include "games/cafe/cup_colors.h"
#include "scenes/scene_builders.h"
#include "tests/shell/shell_fixture.h"

namespace {

class CupHoldersSceneTest : public shell_test::ShellTest {
 protected:
  void SetUp() override {
    harness.scenes().load_now("CupHolders", engine::LoadMode::Single);
    step(2);
  }
  engine::FlatPiece& Body(int k) {
    return *harness.component<engine::FlatPiece>("CupHolders:Holders/Body" + std::to_string(k));
  }
  // Where a point of the holders' plane shows on the canvas.
  engine::Vec2 OnScreen(engine::Vec3 p) {
    auto* view = harness.component<engine::SpaceView>("CupHolders:CupHoldersCanvas/View");
    const engine::CameraModel camera = view->current_camera();
    const engine::Vec2 px = *camera.project(p);
    const engine::Rect r = view->object().get_component<engine::RectTransform>()->canvas_rect();
    return {r.x + px.x / static_cast<float>(camera.width) * r.width,
            r.y + r.height - px.y / static_cast<float>(camera.height) * r.height};
  }
  void DragTo(int k, engine::Vec3 to) {
    ui->drag(OnScreen(Body(k).object().world_position()), OnScreen(to), 10);
    step(3);
  }
  // Drags holder k by its middle so that it sits right under holder `under`.
  void DragUnder(int k, int under) {
    DragTo(k, Body(under).object().world_position() + engine::Vec3{0, 0.105f, 0});
  }
  engine::Color Shown(int k) { return Body(k).drawn_material().GetColor(engine::Material::kColor); }
};

TEST_F(CupHoldersSceneTest, DraggingHoldersIntoAChainColoursThem) {
  ASSERT_TRUE(harness.find("CupHolders:Holders/Body6/Holder"));
  // A wrong link first, brought in from a free spot so that it brushes no other holder.
  DragTo(3, {0.32f, 0, 1});
  DragUnder(3, 1);
  EXPECT_EQ(Shown(1), CupColors::Red);
  EXPECT_EQ(Shown(3), CupColors::Red);
  for (int k = 1; k < 7; ++k) DragUnder(k, k - 1);
  for (int k = 0; k < 7; ++k) EXPECT_EQ(Shown(k), CupColors::Green) << k;
  EXPECT_TRUE(ui->screenshot(engine::testing::UiDriver::screenshot_path("cup_holders.png")));
}

}  // namespace
