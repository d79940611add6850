#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/json/json.h"
#include "engine/media/texture.h"
#include "engine/media/video_clip.h"
#include "rewards/game.h"
#include "rewards/reward_asset.h"

// The reward catalogue: every sticker, animated sticker and digital print that ships with the
// game, by reward index. Playing only sets unlock flags in stored settings; nothing here is
// ever sent to the account server.
class AllRewards {
 public:
  std::vector<RewardAsset> stickers;
  std::vector<RewardAsset> animatedStickers;  // one still per animated sticker
  std::vector<RewardAsset> videos;            // parallel to animatedStickers
  std::vector<RewardAsset> digitalPrints;

  // The catalogue data asset "rewards/all_rewards"; an empty catalogue (logged) when absent.
  static std::shared_ptr<AllRewards> Load(std::string_view asset = "rewards/all_rewards");
  static AllRewards FromJson(const engine::Json& json);

  // Each writes the reward's flag and returns its picture. An index outside the catalogue is
  // refused: a warning, no flag, and no picture.
  std::shared_ptr<const engine::Texture> SaveSticker(int stickerIndex);
  std::shared_ptr<const engine::Texture> SaveAnimatedSticker(int animatedStickerIndex);
  std::shared_ptr<const engine::Texture> SaveDigitalPrint(int digitalPrintIndex);

  std::vector<std::shared_ptr<const engine::Texture>> GetUnlockedStickers(Game game) const;
  std::vector<std::shared_ptr<engine::VideoClip>> GetUnlockedAnimatedStickers(Game game) const;
  // Only the listed prints: indexes i with (i + 1) divisible by 3.
  std::vector<std::shared_ptr<const engine::Texture>> GetUnlockedDigitalPrints(Game game) const;

  // The same selections counted from the flags alone, without decoding any picture.
  std::size_t CountUnlockedStickers(Game game) const;
  std::size_t CountUnlockedAnimatedStickers(Game game) const;
  std::size_t CountUnlockedDigitalPrints(Game game) const;

  // Half-open index range of a selection.
  struct Range {
    int begin;
    int end;
  };

  static std::string StickerKey(int index) { return "Sticker-" + std::to_string(index); }
  static std::string AnimatedStickerKey(int index) {
    return "AnimatedSticker-" + std::to_string(index);
  }
  static std::string DigitalPrintKey(int index) { return "DigitalPrints-" + std::to_string(index); }
  static bool IsUnlocked(const std::string& key);

 private:
  Range StickerRange(Game game) const;
  Range AnimatedStickerRange(Game game) const;
  Range DigitalPrintRange(Game game) const;
};
