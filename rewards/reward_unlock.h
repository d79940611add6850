#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

class AllRewards;

// A development unlock: sets reward flags directly, so that a player, a test or a screenshot
// run can see any collection state without playing the games. Written "KIND:LIST" with KIND
// "stickers" (a still sticker and its animated sticker, as the games unlock them) or "prints",
// and LIST "all" or reward indexes separated by commas: "stickers:3,6", "prints:all".
struct RewardUnlock {
  enum class Kind { Stickers, Prints };

  Kind kind = Kind::Stickers;
  bool all = false;
  std::vector<int> indexes;

  // The unlock, or nothing with `error` saying what is wrong.
  static std::optional<RewardUnlock> Parse(std::string_view text, std::string* error);

  // Writes the flags of every listed reward the catalogue holds and returns how many rewards
  // were unlocked; an index past the catalogue is skipped with a warning.
  int Apply(const AllRewards& rewards) const;
};
