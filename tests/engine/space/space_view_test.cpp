// Pieces in space over the camera picture: a piece at a tracked pose covers exactly the card the
// virtual camera drew there, pictures are mapped in true perspective, edges are anti-aliased
// and a glow shows outside them.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/ar/synthetic_pictures.h"
#include "engine/ar/virtual_camera.h"
#include "engine/core/scene.h"
#include "engine/render/ui_renderer.h"
#include "engine/space/flat_piece.h"
#include "engine/space/space_view.h"
#include "engine/testing/harness.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_object.h"

namespace engine {
namespace {

constexpr int kW = 540;
constexpr int kH = 960;

// Builds a 64 x 16 texture split down the middle, its texels pushed row by row as RGBA. Components
// must lie in 0..1, since they are scaled by 255 and cast without clamping.
std::shared_ptr<Texture> halves(Color left, Color right) {
  auto t = std::make_shared<Texture>();
  t->width = 64;
  t->height = 16;
  for (int y = 0; y < t->height; ++y)
    for (int x = 0; x < t->width; ++x) {
      const Color& c = x < 32 ? left : right;
      for (float v : {c.r, c.g, c.b, c.a}) t->rgba.push_back(static_cast<std::uint8_t>(v * 255));
    }
  return t;
}

// Sets up a scene with one SpaceView and a renderer of the same size. The raw pointers refer to
// objects the scene holds, so they are usable only while it stays loaded. The renderer is declared
// after the harness and is therefore destroyed before it.
class SpaceViewTest : public ::testing::Test {
 protected:
  testing::Harness harness;
  Scene* scene = nullptr;
  SpaceView* view = nullptr;
  std::unique_ptr<UiRenderer> renderer;

  void SetUp() override {
    RendererOptions o;
    o.width = kW;
    o.height = kH;
    renderer = std::make_unique<UiRenderer>(o);
    // The builder has to be registered before load_now() names it; running it is what fills in
    // view.
    harness.scenes().register_builder("Space", [this](Scene& s) {
      SceneObject& canvas = s.create_object("Canvas");
      canvas.add_component<RectTransform>();
      canvas.add_component<Canvas>();
      RectTransform& rt = add_ui_child(canvas, "View");
      // Anchors at opposite corners with no size delta stretch the view over the whole canvas.
      rt.anchor_min = {0, 0};
      rt.anchor_max = {1, 1};
      rt.size_delta = {};
      view = &rt.object().add_component<SpaceView>();
      // The camera model has the surface's size, so a projected point can be used directly as a
      // pixel position in the tests.
      view->camera = CameraModel::for_frame(CameraIntrinsics::for_frame(kW, kH), kW, kH);
    });
    scene = harness.scenes().load_now("Space", LoadMode::Single);
  }

  FlatPiece& piece(Vec3 at, Quat turn, float w, float h) {
    SceneObject& o = scene->create_object("Piece");
    o.local_position = at;
    o.local_rotation = turn;
    FlatPiece& p = o.add_component<FlatPiece>();
    p.width = w;
    p.height = h;
    return p;
  }
  // Draws a new frame, then reads one pixel. Further reads of the same frame go through
  // renderer->pixel(), while a change to a piece needs another call to this.
  Rgba8 draw_and_read(int x, int y) {
    renderer->draw_frame();
    return renderer->pixel(x, y);
  }
};

TEST_F(SpaceViewTest, APieceAtATrackedPoseCoversTheCardTheCameraDrew) {
  ReferenceImageLibrary library;
  ReferenceImage card{"xicara", 0.08f, make_textured_picture(3, 200, 280)};
  library.add(card);
  VirtualCamera camera(library, kW, kH);
  const ImagePose pose{{0.02f, -0.01f, 0.35f}, Quat::from_euler_degrees(25, -30, 10)};
  camera.set_image_pose("xicara", pose);
  // Where the virtual camera itself puts the card's corners, in pixels. They are compared index by
  // index below, so the order of the corners has to agree as well as their places.
  const auto drawn = camera.corners("xicara");
  ASSERT_TRUE(drawn.has_value());

  FlatPiece& p = piece(pose.position, pose.rotation, card.physical_width, card.physical_height());
  // Built from the virtual camera's own intrinsics; with other ones the two projections could not
  // be expected to agree.
  const CameraModel model = CameraModel::for_frame(camera.intrinsics(), kW, kH);
  const auto corners = p.world_corners();
  for (std::size_t i = 0; i < 4; ++i) {
    const auto at = model.project(corners[i]);
    ASSERT_TRUE(at.has_value());
    EXPECT_NEAR(at->x, (*drawn)[i].x, 0.01f) << "corner " << i;
    EXPECT_NEAR(at->y, (*drawn)[i].y, 0.01f) << "corner " << i;
  }
}

TEST_F(SpaceViewTest, EdgesAreAntiAliasedAndNothingIsDrawnOutside) {
  const float z = 0.5f;
  const float f = view->camera.intrinsics.fx, cx = view->camera.intrinsics.cx;
  // Left edge through the middle of column 100, so that pixel is half covered.
  const float left = (100.5f - cx) * z / f;
  FlatPiece& p = piece({left + 0.05f, 0, z}, {}, 0.1f, 0.1f);
  p.material().SetColor(Material::kColor, {1, 0, 0, 1});
  const int row = kH / 2;
  EXPECT_EQ(draw_and_read(99, row).r, 0);
  // Half coverage of full red over black is about 128. This and the next two reads use the frame
  // drawn for column 99.
  EXPECT_NEAR(renderer->pixel(100, row).r, 128, 3);
  EXPECT_EQ(renderer->pixel(101, row).r, 255);
  EXPECT_EQ(renderer->pixel(140, row).g, 0);
}

TEST_F(SpaceViewTest, PicturesFollowThePerspectiveNotAnAffineStretch) {
  // Turned 60 degrees about the vertical: the near half looks much wider than the far half.
  FlatPiece& p = piece({0, 0, 0.4f}, Quat::axis_angle({0, 1, 0}, 60), 0.3f, 0.1f);
  p.sharedMaterial->texture = halves({1, 0, 0, 1}, {0, 0, 1, 1});
  const auto centre = view->camera.project(p.object().world_position());
  ASSERT_TRUE(centre.has_value());
  const int row = static_cast<int>(centre->y);
  const int split = static_cast<int>(std::lround(centre->x));
  // The average of the projected side corners is where an affine stretch would put the colour
  // split. The sides lie at depths of about 0.27 and 0.53, so they project about 0.28f and 0.14f
  // from the centre, and their average misses it by about 0.07f.
  std::array<float, 2> xs{};
  const auto c = p.world_corners();
  xs[0] = view->camera.project(c[0])->x;
  xs[1] = view->camera.project(c[1])->x;
  const float affine_middle = (xs[0] + xs[1]) * 0.5f;
  // Unless the two predictions are clearly apart, the colour checks would pass for either mapping.
  ASSERT_GT(std::fabs(affine_middle - centre->x), 10.0f);
  // Three pixels to each side keeps clear of the seam, where the two halves may be filtered
  // together.
  const Rgba8 before = draw_and_read(split - 3, row);
  const Rgba8 after = renderer->pixel(split + 3, row);
  EXPECT_GT(before.r, 200);
  EXPECT_LT(before.b, 60);
  EXPECT_GT(after.b, 200);
  EXPECT_LT(after.r, 60);
}

TEST_F(SpaceViewTest, AGlowLightsTheSurroundings) {
  FlatPiece& p = piece({0, 0, 0.5f}, {}, 0.1f, 0.1f);
  const auto right = view->camera.project(p.world_corners()[1]);
  ASSERT_TRUE(right.has_value());
  // Three pixels beyond the right edge, outside the piece and its anti-aliasing.
  const int x = static_cast<int>(right->x) + 3, y = kH / 2;
  // The unlit frame comes first, so that the light found later can only come from the glow.
  EXPECT_EQ(draw_and_read(x, y).r, 0);
  p.material().glow = 1;
  EXPECT_GT(draw_and_read(x, y).r, 60);
}

TEST(MaterialCopy, APieceChangesOnlyItsOwnCopy) {
  auto shared = std::make_shared<Material>();
  testing::Harness harness;
  harness.scenes().register_builder("S", [](Scene&) {});
  Scene* s = harness.scenes().load_now("S", LoadMode::Single);
  FlatPiece& a = s->create_object("A").add_component<FlatPiece>();
  FlatPiece& b = s->create_object("B").add_component<FlatPiece>();
  a.sharedMaterial = b.sharedMaterial = shared;
  // material() gives the piece its own copy to change, so neither the shared material nor the
  // other piece may see the green. drawn_material() reports what a piece really uses, copied or
  // shared.
  a.material().SetColor(Material::kColor, {0, 1, 0, 1});
  EXPECT_EQ(b.drawn_material().GetColor(Material::kColor), Color::white());
  EXPECT_EQ(shared->GetColor(Material::kColor), Color::white());
  EXPECT_EQ(a.drawn_material().GetColor(Material::kColor), (Color{0, 1, 0, 1}));
}

}  // namespace
}  // namespace engine
