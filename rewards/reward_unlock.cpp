/*
 * Turns a KIND:LIST text into an unlock and writes that unlock's flags into the platform's stored
 * settings. Parse checks the syntax only, as it has no catalogue to look at; Apply compares the
 * indexes with the catalogue's sizes and drops those past the end.
 */
#include "rewards/reward_unlock.h"

#include <charconv>

#include "engine/log/log.h"
#include "engine/platform/platform.h"
#include "rewards/all_rewards.h"

namespace {

std::optional<int> index_of(std::string_view text) {
  int value = -1;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // An empty item, a leading space or a number too big for int sets ec; "3x" reads as 3 but stops
  // before the end; "-1" reads fully and fails the sign test.
  if (ec != std::errc() || end != text.data() + text.size() || value < 0) return std::nullopt;
  return value;
}

}  // namespace

std::optional<RewardUnlock> RewardUnlock::Parse(std::string_view text, std::string* error) {
  auto fail = [&](std::string why) -> std::optional<RewardUnlock> {
    if (error) *error = std::move(why);
    return std::nullopt;
  };
  const auto colon = text.find(':');
  if (colon == std::string_view::npos)
    return fail("unlock '" + std::string(text) + "' needs KIND:LIST, e.g. stickers:3,6");
  const std::string_view kind = text.substr(0, colon);
  std::string_view list = text.substr(colon + 1);
  RewardUnlock unlock;
  if (kind == "stickers") {
    unlock.kind = Kind::Stickers;
  } else if (kind == "prints") {
    unlock.kind = Kind::Prints;
  } else {
    return fail("unlock kind '" + std::string(kind) + "' is not stickers or prints");
  }
  if (list == "all") {
    unlock.all = true;
    return unlock;
  }
  // For "3,6" the first pass reads "3" and cuts the list to "6"; the second finds no comma, so
  // substr takes the rest and the loop ends. A trailing comma leaves an empty item, which fails.
  while (true) {
    const auto comma = list.find(',');
    const std::string_view item = list.substr(0, comma);
    const auto index = index_of(item);
    if (!index) return fail("unlock index '" + std::string(item) + "' is not a whole number >= 0");
    unlock.indexes.push_back(*index);
    if (comma == std::string_view::npos) break;
    list.remove_prefix(comma + 1);
  }
  return unlock;
}

int RewardUnlock::Apply(const AllRewards& rewards) const {
  engine::StoredSettings& settings = engine::Platform::current().settings();
  const int count = static_cast<int>(kind == Kind::Stickers ? rewards.stickers.size()
                                                            : rewards.digitalPrints.size());
  std::vector<int> chosen = indexes;
  if (all)
    for (int i = 0; i < count; ++i) chosen.push_back(i);
  int unlocked = 0;
  for (int i : chosen) {
    if (i >= count) {
      engine::log::warning("unlock: the catalogue has no " +
                           std::string(kind == Kind::Stickers ? "sticker" : "print") + " " +
                           std::to_string(i));
      continue;
    }
    // Flags only: the pictures are not decoded for this.
    if (kind == Kind::Prints) {
      settings.set_int(AllRewards::DigitalPrintKey(i), 1);
    } else {
      settings.set_int(AllRewards::StickerKey(i), 1);
      // The animated list may be shorter than the still one, so its flag is written only where it
      // has an entry at this index.
      if (i < static_cast<int>(rewards.animatedStickers.size()))
        settings.set_int(AllRewards::AnimatedStickerKey(i), 1);
    }
    ++unlocked;
  }
  return unlocked;
}
