/*
 * Turns the stored ModalRewards into views under the modal's content. OpenModalStruct passes the
 * event to the base class first, then goes on only if the event names this modal. LayOut walks the
 * rewards in order: prints stand alone, while sticker items gather in pairs that MakeColumn moves
 * under a new vertical group. The layout is rebuilt once, after the moves are done.
 */
#include "rewards/modal_reward_controller.h"

#include "engine/core/scene_object.h"
#include "engine/log/log.h"
#include "engine/ui/content_size_fitter.h"
#include "engine/ui/layout_rebuilder.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_object.h"
#include "engine/ui/vertical_layout_group.h"
#include "foundation/data_controller.h"
#include "rewards/modal_rewards.h"

namespace {

// Returns null for a null view. The `template` keyword is needed because the type of
// view->object() depends on View.
template <class View>
engine::RectTransform* placed(View* view) {
  return view ? view->object().template get_component<engine::RectTransform>() : nullptr;
}

}  // namespace

void Modal_RewardController::OpenModalStruct(const shell::OpenModalStruct& event) {
  ModalController::OpenModalStruct(event);
  if (thisModalName != event.modalName) return;
  // Opened without a record: the panel shows no items rather than an older game's rewards.
  if (!Tavrix::DataController::Exist<ModalRewards>())
    engine::log::warning("Modal_Reward opened with no ModalRewards stored; it shows no rewards");
  LayOut(Tavrix::DataController::Get<ModalRewards>().rewards);
}

void Modal_RewardController::LayOut(const std::vector<ModalReward>& rewards) {
  if (!content) {
    engine::log::error("Modal_RewardController: content is not set; no rewards are shown");
    return;
  }
  engine::SceneObject& parent = content->object();
  // For Sticker, Wallpaper, AnimatedSticker, Sticker, the first and third items share a column,
  // the print between them does not break the pair, and the last sticker keeps the parent it was
  // built with.
  std::vector<engine::RectTransform*> pending;
  for (const ModalReward& reward : rewards) {
    switch (reward.type) {
      case ModalRewardType::Wallpaper: {
        RewardDigitalPrintView* view =
            rewardDigitalPrintView ? rewardDigitalPrintView(parent) : nullptr;
        if (view) view->Initialize({reward.texture});
        continue;  // prints never wait for a partner
      }
      case ModalRewardType::AnimatedSticker: {
        RewardAnimatedStickerView* view =
            rewardAnimatedStickerView ? rewardAnimatedStickerView(parent) : nullptr;
        if (!view) continue;
        view->Initialize({reward.video});
        // This may push null when the view has no rect transform; it still counts towards the
        // pair, and MakeColumn skips it.
        pending.push_back(placed(view));
        break;
      }
      case ModalRewardType::Sticker: {
        RewardStickerView* view = rewardStickerView ? rewardStickerView(parent) : nullptr;
        if (!view) continue;
        view->Initialize({reward.texture});
        pending.push_back(placed(view));
        break;
      }
      default:
        continue;
    }
    if (pending.size() == 2) {
      MakeColumn(pending);
      pending.clear();
    }
  }
  engine::LayoutRebuilder::rebuild_immediate(*content);
}

void Modal_RewardController::MakeColumn(const std::vector<engine::RectTransform*>& pending) {
  engine::RectTransform& column = engine::add_ui_child(content->object(), kColumnName);
  auto& group = column.object().add_component<engine::VerticalLayoutGroup>();
  // The group positions its children without sizing or stretching them, so each sticker keeps its
  // own dimensions.
  group.control_child_height = false;
  group.control_child_width = false;
  group.child_force_expand_height = false;
  group.child_force_expand_width = false;
  group.spacing = kColumnSpacing;
  // The height is copied from the content once, here; the width is left to the fitter, which
  // follows the preferred width.
  column.size_delta.y = content->size().y;
  auto& fitter = column.object().add_component<engine::ContentSizeFitter>();
  fitter.horizontal_fit = engine::ContentSizeFitter::Fit::PreferredSize;
  column.object().local_scale = engine::Vec3::one();
  for (engine::RectTransform* item : pending) {
    if (!item) continue;
    item->object().set_parent(&column.object());
    // Set after the change of parent, so this is the scale that stays.
    item->object().local_scale = engine::Vec3::one();
  }
}
