/*
 * Fills the sticker screen from the reward collection: for each game it fetches the unlocked still
 * and animated stickers, builds that game's cell pairs, then uses the still count alone to choose
 * between the download button and the remaining label. Presses leave through the callbacks, which
 * the listeners copy, so the parameters need not outlive Initialize. A further call would build
 * more cells and add the listeners again, so it is to run once per screen.
 */
#include "rewards/stickers_download_ui.h"

#include "engine/core/scene_object.h"
#include "engine/log/log.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "rewards/all_rewards.h"

namespace {

// Accepts null, so parts a scene leaves unset are skipped.
void show(engine::Component* c, bool shown) {
  if (c) c->object().set_active(shown);
}

}  // namespace

std::string StickersDownloadUI::RemainingText(int remaining) {
  return "Restam " + std::to_string(remaining) + " Stickers para desbloquear.";
}

void StickersDownloadUI::Initialize(StickerDownloadUI_Parameters parameters) {
  if (exitButton)
    exitButton->add_listener([exit = parameters.OnExitButtonClick] {
      if (exit) exit();
    });
  if (!allRewards) {
    engine::log::error("StickersDownloadUI: allRewards is not set; every cell stays empty");
    // A default collection stands in, so the calls below can use allRewards without a null check.
    allRewards = std::make_shared<AllRewards>();
  }
  const auto totemStickers = allRewards->GetUnlockedStickers(Game::Totem);
  InstantiateStickers(kTotemPairs, totemStickers,
                      allRewards->GetUnlockedAnimatedStickers(Game::Totem), totemContent);
  const auto cafeStickers = allRewards->GetUnlockedStickers(Game::Cafe);
  InstantiateStickers(kCafePairs, cafeStickers, allRewards->GetUnlockedAnimatedStickers(Game::Cafe),
                      cafeContent);

  const bool totemComplete = totemStickers.size() == kTotemPairs;
  const bool cafeComplete = cafeStickers.size() == kCafePairs;
  show(totemStickersDownload, totemComplete);
  show(cafeStickersDownload, cafeComplete);
  show(remainingStickersTotem, !totemComplete);
  show(remainingStickersCafe, !cafeComplete);
  // A still sticker counts for itself and for the animated sticker the games give with it.
  if (remainingStickersTotem)
    remainingStickersTotem->set_text(
        RemainingText(2 * kTotemPairs - 2 * static_cast<int>(totemStickers.size())));
  // With one of the two café stills unlocked this gives 2 * 2 - 2 * 1 = 2.
  if (remainingStickersCafe)
    remainingStickersCafe->set_text(
        RemainingText(2 * kCafePairs - 2 * static_cast<int>(cafeStickers.size())));

  if (auto onClick = parameters.OnWallpaperButtonClick) {
    if (totemStickersDownload)
      totemStickersDownload->add_listener([onClick] { onClick(Game::Totem); });
    if (cafeStickersDownload)
      cafeStickersDownload->add_listener([onClick] { onClick(Game::Cafe); });
  }
}

void StickersDownloadUI::InstantiateStickers(
    int stickersCount, const std::vector<std::shared_ptr<const engine::Texture>>& unlockedStickers,
    const std::vector<std::shared_ptr<engine::VideoClip>>& unlockedAnimatedStickers,
    engine::RectTransform* content) {
  if (!content) {
    engine::log::error("StickersDownloadUI: a group's content is not set; its cells are not shown");
    return;
  }
  // Unlocked items fill the front cells: with 3 stills and 9 pairs, indexes 0 to 2 get a texture
  // and 3 to 8 get null, which the view shows as locked. Each list is checked against its own size
  // because the two lengths can differ.
  for (int i = 0; i < stickersCount; ++i) {
    const auto index = static_cast<std::size_t>(i);
    // The still is made before the video because a template adds its copy as the last child, so
    // creation order is cell order.
    if (StickerView* still = stickerView ? stickerView(content->object()) : nullptr)
      still->Initialize({index < unlockedStickers.size() ? unlockedStickers[index] : nullptr});
    if (StickerVideoView* video = stickerVideoView ? stickerVideoView(content->object()) : nullptr)
      video->Initialize(
          {index < unlockedAnimatedStickers.size() ? unlockedAnimatedStickers[index] : nullptr});
  }
}
