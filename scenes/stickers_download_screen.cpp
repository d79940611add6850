/*
 * Builds the sticker collection screen: two groups of cells, each with a heading, a grid and a
 * footer. The builder creates no cells itself; it stores two factory functions in
 * StickersDownloadUI, one for still and one for animated stickers, that make a cell under whatever
 * parent they are given. Positions run downward from the title bar, each group's place following
 * from the height of the one above. The controller is added last, with the finished UI and the
 * text of both reward packages.
 */
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/platform/platform.h"
#include "engine/ui/button.h"
#include "engine/ui/grid_layout_group.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "foundation/sound_manager_struct.h"
#include "rewards/all_rewards.h"
#include "rewards/gif_ui.h"
#include "rewards/stickers_download_controller.h"
#include "rewards/stickers_download_ui.h"
#include "scenes/account_screen_kit.h"
#include "scenes/reward_kit.h"
#include "scenes/scene_builders.h"
#include "scenes/scene_textures.h"
#include "scenes/style.h"
#include "scenes/ui_kit.h"

namespace scenes {

namespace {

// Cells in pairs (still, animated), three pairs a row; a pair's two cells sit close together
// and pairs further apart, so the grid reads as pairs.
constexpr float kCell = 136;
constexpr float kInPair = 8;
constexpr float kBetweenPairs = 40;
constexpr int kColumns = 6;
// Exactly one full row: six cells of 136, three gaps of 8 inside pairs and two of 40 between
// pairs, 816 + 24 + 80 = 920. Change it together with the cell size, gaps or column count.
constexpr float kGroupWidth = 920;

// A resource that cannot be read gives an empty string instead of stopping the build.
std::string package_text(const char* path) {
  auto text = engine::Platform::current().resources().read_text(path);
  return text ? *text : std::string();
}

// A cell's backing and its lock mark, shown while the cell is empty.
engine::RectTransform& make_cell(engine::SceneObject& parent, const char* name,
                                 const engine::TextureHandle& lock, engine::SceneObject*& mark) {
  engine::RectTransform& cell = make_rect(parent, name, {0.5f, 0.5f}, {}, {kCell, kCell});
  add_image(cell.object(), style::rgb(0xFFFFFF, 0.10f), 28).catches_touches = false;
  engine::Image& icon = make_picture(cell.object(), "Locked", {56, 56});
  icon.texture = lock;
  icon.preserve_aspect = true;
  icon.color = style::kInkSecondary.with_alpha(0.45f);
  // Handed out through the reference parameter so that the factory can store it as the view's
  // emptyMark.
  mark = &icon.object();
  return cell;
}

// Places a heading 64 high at `top` and the grid 80 below `top`, which leaves 16 between them.
// Returns the grid, not the heading, because the cells go into it.
engine::RectTransform& make_group(engine::SceneObject& content, const char* name, const char* title,
                                  float top, int rows) {
  engine::RectTransform& heading =
      make_rect(content, std::string(name) + "Title", {0.5f, 1.0f}, {0, -top}, {kGroupWidth, 64});
  add_label(heading.object(), title, style::kBodySize, true, style::kInkOnBackground).h_align =
      engine::HorizontalAlign::Left;
  // Rows plus the 24-unit gaps between them: three rows give 3 * 136 + 2 * 24 = 456, one row gives
  // 136. The footer positions below repeat this sum, so both must change together.
  const float height = static_cast<float>(rows) * kCell + static_cast<float>(rows - 1) * 24;
  engine::RectTransform& grid =
      make_rect(content, name, {0.5f, 1.0f}, {0, -(top + 80)}, {kGroupWidth, height});
  auto& layout = grid.object().add_component<engine::GridLayoutGroup>();
  layout.cell_size = {kCell, kCell};
  layout.spacing = {kInPair, 24};
  layout.columns = kColumns;
  layout.group_columns = 2;
  // Only the extra beyond the normal column gap: 8 + 32 makes the 40 between pairs.
  layout.group_spacing = kBetweenPairs - kInPair;
  return grid;
}

// Under a group: the count still to unlock, or in its place the pack's download button.
void make_group_footer(engine::SceneObject& content, const char* name, float top,
                       engine::Label*& remaining, engine::Button*& download) {
  engine::RectTransform& line = make_rect(content, std::string(name) + "Remaining", {0.5f, 1.0f},
                                          {0, -top}, {kGroupWidth, style::kButtonHeight});
  remaining = &add_label(line.object(), "", style::kBodySize, false, style::kInkSecondary);
  download = &make_primary_button(content, std::string(name) + "Download", "BAIXAR FIGURINHAS",
                                  {0.5f, 1.0f}, {0, -top}, 640);
  download->object().get_component<engine::RectTransform>()->pivot = {0.5f, 1.0f};
  line.pivot = {0.5f, 1.0f};
}

}  // namespace

void build_stickers_download_screen(engine::Scene& scene) {
  engine::SceneObject& content = account_kit::make_screen(scene, "StickersCanvas");
  // Takes the first root in the scene, so make_screen must run before this and no other root may
  // come ahead of its canvas.
  engine::SceneObject& root = *scene.roots().front();
  engine::Button& back = account_kit::make_title_bar(content, "FIGURINHAS");
  back.add_listener([] { Tavrix::SoundManagerStruct::PlaySound("Button"); });

  auto& ui = root.add_component<StickersDownloadUI>();
  ui.exitButton = &back;
  ui.allRewards = AllRewards::Load();
  constexpr float kTotemTop = account_kit::kTitleBarHeight + 48;
  ui.totemContent = &make_group(content, "TotemStickers", "ROTA DOS PÔSTERES", kTotemTop, 3);
  // Heading offset 80, grid 456 and a gap of 32 put the footer 568 below kTotemTop. The 3 here
  // must match the row count passed to make_group.
  const float totemFooter = kTotemTop + 80 + 3 * kCell + 2 * 24 + 32;
  make_group_footer(content, "Totem", totemFooter, ui.remainingStickersTotem,
                    ui.totemStickersDownload);
  // The footer's count and button share one slot of button height, so the next group starts 144 +
  // 64 below it whichever is shown.
  const float cafeTop = totemFooter + style::kButtonHeight + 64;
  ui.cafeContent = &make_group(content, "CafeStickers", "JOGO DO CAFÉ", cafeTop, 1);
  make_group_footer(content, "Cafe", cafeTop + 80 + kCell + 32, ui.remainingStickersCafe,
                    ui.cafeStickersDownload);

  const engine::TextureHandle lock = load_image("icons/lock.png");
  // The lock handle is captured by value because the factory is stored in the UI and can run after
  // this builder has returned and its locals are gone.
  ui.stickerView = [lock](engine::SceneObject& parent) {
    engine::SceneObject* mark = nullptr;
    engine::RectTransform& cell = make_cell(parent, "Sticker", lock, mark);
    auto* view = &cell.object().add_component<StickerView>();
    view->emptyMark = mark;
    // 120 units in a 136-unit cell, which leaves a rim of 8 on each side.
    view->stickerImage = &make_picture(cell.object(), "Image", {kCell - 16, kCell - 16});
    view->stickerImage->preserve_aspect = true;
    return view;
  };
  ui.stickerVideoView = [lock](engine::SceneObject& parent) {
    engine::SceneObject* mark = nullptr;
    engine::RectTransform& cell = make_cell(parent, "AnimatedSticker", lock, mark);
    auto& view = cell.object().add_component<StickerVideoView>();
    view.emptyMark = mark;
    view.gifUI = &make_gif(cell.object(), "Gif", {kCell - 16, kCell - 16});
    return &view;
  };

  auto& controller = root.add_component<StickersDownloadController>();
  // Both components sit on the same root object, so the plain pointer links neighbours.
  controller.stickersDownloadUI = &ui;
  controller.totemPackage = package_text("rewards/totem_package.json");
  controller.cafePackage = package_text("rewards/cafe_package.json");
}

}  // namespace scenes
