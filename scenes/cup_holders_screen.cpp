#include <string>
#include <vector>

#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/space/flat_piece.h"
#include "engine/space/space_view.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "games/cafe/cup_holder_dragger.h"
#include "games/cafe/group_manager.h"
#include "games/cafe/porta_copo.h"
#include "scenes/scene_builders.h"
#include "scenes/style.h"
#include "scenes/ui_kit.h"

namespace scenes {

namespace {

constexpr float kDepth = 1.0f;  // metres in front of the view
constexpr float kBodyWidth = 0.14f;
constexpr float kBodyHeight = 0.10f;

}  // namespace

// Seven numbered cup holders to chain, each under the one before: the upper edge of holder
// k + 1 on the lower part of holder k. Holders colour themselves by the state of the chain.
void build_cup_holders_scene(engine::Scene& scene) {
  engine::SceneObject& canvas = make_canvas(scene, "CupHoldersCanvas");
  make_night_background(canvas);
  engine::RectTransform& view = make_stretched(canvas, "View");
  auto& space = view.object().add_component<engine::SpaceView>();
  // A fixed lens with the reference screen's shape: one metre away, the view is 1.07 m across.
  space.camera =
      engine::CameraModel::for_frame(engine::CameraIntrinsics::for_frame(1080, 1920), 1080, 1920);
  auto& dragger = view.object().add_component<CupHolderDragger>();

  engine::SceneObject& content = make_safe_content(canvas);
  engine::RectTransform& hint = make_rect(content, "Hint", {0.5f, 1.0f}, {0, -72}, {920, 200});
  add_label(hint.object(),
            "Arraste os porta-copos e encaixe cada um embaixo do anterior, de 0 a 6.",
            style::kBodySize, true, style::kInkOnBackground)
      .auto_size = true;

  engine::SceneObject& world = scene.create_object("Holders");
  world.add_component<engine::PhysicsWorld>();
  world.add_component<GroupManager>();
  // One material for all, as authored: each holder colours its own copy.
  auto material = std::make_shared<engine::Material>();
  for (int k = 0; k < GroupManager::kHolders; ++k) {
    engine::SceneObject& body = world.create_child("Body" + std::to_string(k));
    // Scattered in two loose rows so the player has to build the chain.
    const float column = static_cast<float>(k % 4) - 1.5f;
    const float row = k < 4 ? -0.18f : 0.22f;
    body.local_position = {column * 0.2f + (k % 2 ? 0.02f : -0.02f), row, kDepth};
    auto& piece = body.add_component<engine::FlatPiece>();
    piece.width = kBodyWidth;
    piece.height = kBodyHeight;
    piece.sharedMaterial = material;
    piece.caption = std::to_string(k);
    piece.captionColor = style::kInkOnSurface;
    dragger.bodies.push_back(&piece);

    engine::SceneObject& holder = body.create_child("Holder");
    holder.add_component<PortaCopo>().myId = k;
    auto& area = holder.add_component<engine::BoxTrigger>();
    area.center = {0, 0.02f, 0};
    area.size = {kBodyWidth, 0.06f, 0.05f};
    area.tag = "Holder";

    engine::SceneObject& up = body.create_child("Up");
    up.local_position = {0, -0.058f, 0};
    auto& upper = up.add_component<engine::BoxTrigger>();
    upper.size = {kBodyWidth * 0.7f, 0.012f, 0.05f};
    upper.tag = PortaCopo::kUpperTag;
  }
}

}  // namespace scenes
