#include "scenes/cafe_screen.h"

#include <string>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/ar/camera_feed.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/log/log.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/platform/platform.h"
#include "engine/space/flat_piece.h"
#include "engine/space/space_view.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/rect_transform.h"
#include "foundation/sound_manager_struct.h"
#include "games/cafe/ar_tracking_controller.h"
#include "games/cafe/cafe_table.h"
#include "games/cafe/cafe_words.h"
#include "games/cafe/draw_sphere.h"
#include "games/cafe/line.h"
#include "games/cafe/line_animation_controller.h"
#include "games/cafe/lines.h"
#include "games/cafe/ui_controller.h"
#include "games/cafe/words_ar_controller.h"
#include "rewards/all_rewards.h"
#include "scenes/account_screen_kit.h"
#include "scenes/camera_overlay.h"
#include "scenes/style.h"
#include "scenes/ui_kit.h"

namespace scenes {

namespace {

const char* const kCards[] = {"xicara", "bule", "grao"};
constexpr float kCardWidth = 0.10f;    // metres: a printed 10 cm card
constexpr float kCardHeight = 0.075f;  // the cards' 4:3 pictures
constexpr float kEdge = 0.012f;        // depth of the joint areas at the upper and lower edges

engine::FlatPiece& add_piece(engine::SceneObject& parent, const std::string& name, float w, float h,
                             engine::Color color, float z = 0) {
  engine::SceneObject& o = parent.create_child(name);
  o.local_position = {0, 0, z};
  auto& piece = o.add_component<engine::FlatPiece>();
  piece.width = w;
  piece.height = h;
  piece.sharedMaterial->SetColor(engine::Material::kColor, color);
  return piece;
}

engine::AnimationClip fit_clip() {
  engine::AnimationClip clip;
  clip.name = "Fit";
  clip.scale = {{0, {1, 1, 1}}, {0.15f, {1.08f, 1.08f, 1}}, {0.45f, {1, 1, 1}}};
  clip.glow = {{0, 0}, {0.15f, 1}, {0.8f, 0.45f}};
  return clip;
}

// One card's piece: a plank across its middle that shows the dealt word, copper bars at the
// joint edges with their contact areas, and the snap spots above and below where the neighbours
// come to rest when the puzzle closes.
Line& make_line(engine::SceneObject& anchor, const std::vector<std::string>& words) {
  auto& line = anchor.add_component<Line>();
  anchor.add_component<LineAnimationController>();
  anchor.add_component<engine::Animator>().AddClip("fit", fit_clip());

  // The plank is the dealt word's own: a piece is first seen when it is dealt, so no plank
  // ever shows without its word.
  for (std::size_t i = 0; i < words.size(); ++i) {
    engine::FlatPiece& word = add_piece(anchor, "Word" + std::to_string(i), kCardWidth * 0.92f,
                                        kCardHeight * 0.36f, style::kSurface, -0.0008f);
    word.caption = words[i];
    word.captionColor = style::kInkOnSurface;
    word.captionHeight = 0.7f;
    word.object().set_active(false);
    line.wordsObjects.push_back(&word.object());
  }
  for (int side : {-1, 1}) {
    const float y = side * kCardHeight * 0.5f;
    engine::FlatPiece& bar = add_piece(anchor, side < 0 ? "TopEdge" : "BottomEdge",
                                       kCardWidth * 0.8f, 0.004f, style::kPrimary, -0.0006f);
    bar.object().local_position.y = y;
    auto& area = bar.object().add_component<engine::BoxTrigger>();
    area.size = {kCardWidth * 0.8f, kEdge, 0.03f};
    area.tag = side < 0 ? "LineTop" : "LineBottom";
    area.body = &anchor;
    if (side < 0) line.topCollider = &area;
    engine::SceneObject& spot = anchor.create_child(side < 0 ? "SpotTop" : "SpotBottom");
    spot.local_position = {0, 2 * y, 0};
    spot.add_component<DrawSphere>().radius = 0.005f;
    (side < 0 ? line.spotTop : line.spotBottom) = &spot;
  }
  return line;
}

}  // namespace

engine::ReferenceImageLibrary cafe_card_library() {
  engine::ReferenceImageLibrary library;
  if (!engine::Platform::exists()) return library;
  for (const char* card : kCards) {
    const std::string path = std::string("cafe_cards/") + card + ".png";
    const auto file = engine::Platform::current().resources().resolve(path);
    if (!file || !library.add_file(file->string(), kCardWidth))
      engine::log::error("café game: the card picture " + path +
                         " is missing; that card cannot be recognised");
  }
  return library;
}

std::shared_ptr<CafeTable> make_cafe_table() {
  // Filmed in the phone's upright shape, so a tall screen shows the whole frame instead of
  // cutting its sides; 480 pixels across from 25 cm keeps the whole table and the cards as large
  // in the frame as a 3:4 picture had them.
  constexpr int kFrameWidth = 480, kFrameHeight = 854;
  return std::make_shared<CafeTable>(
      std::vector<CafeTable::Card>{
          {"xicara", {-0.035f, -0.105f}, 15, kCardWidth, kCardHeight},
          {"bule", {0.04f, 0.0f}, -10, kCardWidth, kCardHeight},
          {"grao", {-0.03f, 0.095f}, 5, kCardWidth, kCardHeight},
      },
      0.25f, kFrameWidth, kFrameHeight);
}

void build_cafe_screen(engine::Scene& scene) {
  engine::SceneObject& canvas = make_canvas(scene, "CafeCanvas");
  engine::RectTransform& backdrop = make_stretched(canvas, "Backdrop");
  add_image(backdrop.object(), style::kNightTop).catches_touches = false;

  engine::RectTransform& view = make_stretched(canvas, "CameraView");
  view.object().add_component<engine::RawImage>();
  auto& feed = view.object().add_component<engine::CameraFeed>();
  feed.open({cafe_card_library(), make_cafe_table()});
  engine::RectTransform& space = make_stretched(view.object(), "Pieces");
  space.object().add_component<engine::SpaceView>().feed = &feed;

  engine::SceneObject& content = make_safe_content(canvas);
  engine::Button& close = make_camera_overlay(
      content, feed, "JOGO DO CAFÉ",
      feed.virtual_scene()
          ? "Arraste os cartões e gire com a roda ou o botão direito: junte as palavras na "
            "ordem da frase."
          : "Aponte a câmera para os três cartões e junte as palavras na ordem da frase.",
      168);

  // The world of the pieces: the puzzle first, so it wakes before any piece is shown.
  engine::SceneObject& puzzle = scene.create_object("Puzzle");
  puzzle.add_component<engine::PhysicsWorld>();
  auto& lines = puzzle.add_component<Lines>();
  auto& anchoring = puzzle.add_component<ArTrackingController>();
  anchoring.imageTracker = &feed.tracker();
  const std::vector<std::string> words = CafeWords::Load();
  for (const char* card : kCards) {
    engine::SceneObject& anchor = scene.create_object(card);
    anchor.set_active(false);
    lines.lines.push_back(&make_line(anchor, words));
    anchoring.anchoredObjects.push_back(&anchor);
  }
  lines.arTrackingController = &anchoring;

  auto& ui = canvas.add_component<UIController>();
  ui.closeButton = &close;
  auto& game = puzzle.add_component<WordsArController>();
  game.allRewards = AllRewards::Load();
  game.uiController = &ui;
  game.lines = &lines;
}

}  // namespace scenes
