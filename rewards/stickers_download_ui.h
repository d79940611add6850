#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/media/texture.h"
#include "engine/media/video_clip.h"
#include "rewards/sticker_download_ui_parameters.h"
#include "rewards/sticker_video_view.h"
#include "rewards/sticker_view.h"
#include "rewards/view_template.h"

namespace engine {
class Button;
class Label;
class RectTransform;
}  // namespace engine

class AllRewards;

// The sticker screen's view: one group of cell pairs per game, packed with the unlocked items
// first, and under each group either the count still to unlock or the pack's download button.
class StickersDownloadUI : public engine::Component {
 public:
  static constexpr int kTotemPairs = 9;
  static constexpr int kCafePairs = 2;

  engine::RectTransform* totemContent = nullptr;
  engine::RectTransform* cafeContent = nullptr;
  engine::Button* totemStickersDownload = nullptr;
  engine::Button* cafeStickersDownload = nullptr;
  engine::Label* remainingStickersTotem = nullptr;
  engine::Label* remainingStickersCafe = nullptr;
  ViewTemplate<StickerView> stickerView;
  ViewTemplate<StickerVideoView> stickerVideoView;
  engine::Button* exitButton = nullptr;
  std::shared_ptr<AllRewards> allRewards;

  void Initialize(StickerDownloadUI_Parameters parameters);
  void InstantiateStickers(
      int stickersCount,
      const std::vector<std::shared_ptr<const engine::Texture>>& unlockedStickers,
      const std::vector<std::shared_ptr<engine::VideoClip>>& unlockedAnimatedStickers,
      engine::RectTransform* content);

  // "Restam {0} Stickers para desbloquear."
  static std::string RemainingText(int remaining);
};
