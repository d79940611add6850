/*
 * Loads the reward catalogue from JSON and keeps each unlock as a 1 in the stored settings, under
 * a key made from the reward's index. The Save methods check the index, set the flag and return
 * the picture. The Count and GetUnlocked methods share one filter over a game's index range, so a
 * count matches the size of the matching list. Indexes therefore link the lists, the flags and the
 * games' ranges: reordering catalogue entries changes what a player has unlocked.
 */
#include "rewards/all_rewards.h"

#include <utility>

#include "engine/log/log.h"
#include "engine/platform/platform.h"

namespace {

using Range = AllRewards::Range;

// Half-open index range of a game's part of one list; `count` bounds only the whole catalogue.
Range range_for(Game game, Range totem, Range cafe, int count) {
  // The ranges for Totem and Cafe are fixed and ignore count, so they can reach past a short list;
  // unlocked() checks for that. {0, 9} covers 0 to 8 and {9, 11} covers 9 and 10.
  switch (game) {
    case Game::Totem:
      return totem;
    case Game::Cafe:
      return cafe;
    default:
      return {0, count};
  }
}

// A missing member gives an empty list without a warning.
std::vector<RewardAsset> read_list(const engine::Json& json, std::string_view member) {
  std::vector<RewardAsset> out;
  const engine::Json* list = json.find(member);
  if (!list) return out;
  for (std::size_t i = 0; i < list->size(); ++i) {
    auto path = list->at(i).as_string();
    if (!path) {
      engine::log::warning("reward catalogue: entry " + std::to_string(i) + " of '" +
                           std::string(member) + "' is not a file name; left empty");
    }
    // A bad entry still takes its place: if entry 2 is not text, entry 3 must stay at index 3,
    // because the stored flags refer to positions.
    out.emplace_back(path.value_or(""));
  }
  return out;
}

// Checks the index before writing, so no flag is stored for a reward the list lacks. Without a
// platform it still returns true: the picture can be shown, but nothing is remembered.
bool save_flag(const std::vector<RewardAsset>& list, int index, const std::string& key,
               const char* kind) {
  if (index < 0 || index >= static_cast<int>(list.size())) {
    engine::log::warning(std::string("reward catalogue: no ") + kind + " with index " +
                         std::to_string(index) + "; nothing unlocked");
    return false;
  }
  if (engine::Platform::exists()) engine::Platform::current().settings().set_int(key, 1);
  return true;
}

// Indexes of a range whose flag is set and whose entry the list holds; an index beyond the list
// is skipped, so a short catalogue never makes a list read out of bounds.
std::vector<std::size_t> unlocked(const std::vector<RewardAsset>& list, Range r,
                                  std::string (*key)(int), bool (*listed)(int)) {
  std::vector<std::size_t> out;
  for (int i = r.begin; i < r.end; ++i) {
    // Checked before the list's size, so the warning below appears only for flags that are really
    // set, not for each index a short list lacks.
    if (!listed(i) || !AllRewards::IsUnlocked(key(i))) continue;
    if (i >= static_cast<int>(list.size())) {
      engine::log::warning("reward catalogue: flag set for missing entry " + std::to_string(i));
      continue;
    }
    out.push_back(static_cast<std::size_t>(i));
  }
  return out;
}

// Fetch is called only for unlocked entries, and results keep index order. Item has to be named by
// the caller, since it appears in no argument.
template <class Item, class Fetch>
std::vector<Item> collect(const std::vector<RewardAsset>& list, Range r, std::string (*key)(int),
                          bool (*listed)(int), Fetch fetch) {
  std::vector<Item> out;
  for (std::size_t i : unlocked(list, r, key, listed)) out.push_back(fetch(list[i]));
  return out;
}

// The filter for lists in which each index may be shown.
bool every(int) {
  return true;
}
// Passes each third index: 2, 5 and 8 in the Totem range and 11 in the Cafe range. The first three
// are the indexes that GetRewardsByTotem gives for poster 8; a flag on another print is stored but
// neither counted nor listed.
bool listed_print(int i) {
  return (i + 1) % 3 == 0;
}

}  // namespace

// The result is never null: without a platform or the asset, callers get an empty catalogue, and
// the Save methods then unlock nothing.
std::shared_ptr<AllRewards> AllRewards::Load(std::string_view asset) {
  auto rewards = std::make_shared<AllRewards>();
  if (!engine::Platform::exists()) return rewards;
  auto json = engine::Platform::current().resources().load_json(asset);
  if (!json) {
    engine::log::error("reward catalogue '" + std::string(asset) + "' is missing; it is empty");
    return rewards;
  }
  *rewards = FromJson(*json);
  return rewards;
}

AllRewards AllRewards::FromJson(const engine::Json& json) {
  AllRewards r;
  r.stickers = read_list(json, "stickers");
  r.animatedStickers = read_list(json, "animatedStickers");
  r.videos = read_list(json, "videos");
  r.digitalPrints = read_list(json, "digitalPrints");
  // Clip i belongs to animated sticker i, so a shorter clip list leaves the last stickers without
  // one. Loading goes on regardless.
  if (r.videos.size() < r.animatedStickers.size())
    engine::log::warning("reward catalogue: fewer clips than animated stickers");
  return r;
}

// Only the exact value 1 counts as unlocked, the value save_flag writes.
bool AllRewards::IsUnlocked(const std::string& key) {
  return engine::Platform::exists() && engine::Platform::current().settings().get_int(key) == 1;
}

std::shared_ptr<const engine::Texture> AllRewards::SaveSticker(int stickerIndex) {
  if (!save_flag(stickers, stickerIndex, StickerKey(stickerIndex), "sticker")) return nullptr;
  // save_flag has already ruled out negative and too large indexes, so the cast and the lookup
  // stay in range.
  return stickers[static_cast<std::size_t>(stickerIndex)].texture();
}

std::shared_ptr<const engine::Texture> AllRewards::SaveAnimatedSticker(int animatedStickerIndex) {
  // The index is checked against the stills, while counting and listing walk the clips. With 9
  // stills and 8 clips, index 8 can be unlocked here but is skipped there with a warning.
  if (!save_flag(animatedStickers, animatedStickerIndex, AnimatedStickerKey(animatedStickerIndex),
                 "animated sticker"))
    return nullptr;
  return animatedStickers[static_cast<std::size_t>(animatedStickerIndex)].texture();
}

std::shared_ptr<const engine::Texture> AllRewards::SaveDigitalPrint(int digitalPrintIndex) {
  if (!save_flag(digitalPrints, digitalPrintIndex, DigitalPrintKey(digitalPrintIndex),
                 "digital print"))
    return nullptr;
  return digitalPrints[static_cast<std::size_t>(digitalPrintIndex)].texture();
}

Range AllRewards::StickerRange(Game game) const {
  return range_for(game, {0, 9}, {9, 11}, static_cast<int>(stickers.size()));
}

Range AllRewards::AnimatedStickerRange(Game game) const {
  return range_for(game, {0, 9}, {9, 11}, static_cast<int>(animatedStickers.size()));
}

Range AllRewards::DigitalPrintRange(Game game) const {
  // The Cafe range is one longer than for stickers, 9 to 11, so that it includes 11, the one Cafe
  // index listed_print accepts.
  return range_for(game, {0, 9}, {9, 12}, static_cast<int>(digitalPrints.size()));
}

std::size_t AllRewards::CountUnlockedStickers(Game game) const {
  return unlocked(stickers, StickerRange(game), &StickerKey, &every).size();
}

std::size_t AllRewards::CountUnlockedAnimatedStickers(Game game) const {
  // Counts over videos so that the number agrees with GetUnlockedAnimatedStickers.
  return unlocked(videos, AnimatedStickerRange(game), &AnimatedStickerKey, &every).size();
}

std::size_t AllRewards::CountUnlockedDigitalPrints(Game game) const {
  // Because of listed_print, the count is at most 3 for Totem and 1 for Cafe, however many flags
  // are set.
  return unlocked(digitalPrints, DigitalPrintRange(game), &DigitalPrintKey, &listed_print).size();
}

std::vector<std::shared_ptr<const engine::Texture>> AllRewards::GetUnlockedStickers(
    Game game) const {
  Range r = StickerRange(game);
  return collect<std::shared_ptr<const engine::Texture>>(
      stickers, r, &StickerKey, &every, [](const RewardAsset& a) { return a.texture(); });
}

std::vector<std::shared_ptr<engine::VideoClip>> AllRewards::GetUnlockedAnimatedStickers(
    Game game) const {
  Range r = AnimatedStickerRange(game);
  // The clips, not the stills: the list walked is the clips' own.
  return collect<std::shared_ptr<engine::VideoClip>>(
      videos, r, &AnimatedStickerKey, &every, [](const RewardAsset& a) { return a.video(); });
}

std::vector<std::shared_ptr<const engine::Texture>> AllRewards::GetUnlockedDigitalPrints(
    Game game) const {
  Range r = DigitalPrintRange(game);
  // With flags 1, 2 and 8 set, the Totem result is the prints at 2 and 8, in that order.
  return collect<std::shared_ptr<const engine::Texture>>(
      digitalPrints, r, &DigitalPrintKey, &listed_print,
      [](const RewardAsset& a) { return a.texture(); });
}
