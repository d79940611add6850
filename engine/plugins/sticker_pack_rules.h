#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/plugins/sticker_pack.h"

namespace engine {

// The messaging app's rules for a sticker pack, checked before anything is written and again
// on an exported folder. Every check returns what is wrong, or nothing when it passes.
struct StickerPackRules {
  static constexpr std::size_t kMinStickers = 3;
  static constexpr std::size_t kMaxStickers = 30;
  static constexpr int kStickerSize = 512;
  static constexpr std::size_t kMaxStillBytes = 100 * 1024;
  static constexpr std::size_t kMaxAnimatedBytes = 500 * 1024;
  static constexpr int kMinFrameMs = 8;
  static constexpr int kMaxAnimationMs = 10000;
  static constexpr int kTraySize = 96;
  static constexpr std::size_t kMaxTrayBytes = 50 * 1024;
  static constexpr std::size_t kMaxTextLength = 128;  // identifier, name, publisher (characters)
  static constexpr std::size_t kMinEmojis = 1;
  static constexpr std::size_t kMaxEmojis = 3;

  // Counts, texts and emojis. The identifier also names a folder, so it is kept to letters,
  // digits, '_', '-' and '.', and may not start with a dot.
  static std::optional<std::string> check_description(const StickerPack& pack);
  static std::optional<std::string> check_sticker(const std::vector<std::uint8_t>& webp);
  static std::optional<std::string> check_tray(const std::vector<std::uint8_t>& png);
  // An exported pack folder: its contents.json and every file it names.
  static std::optional<std::string> check_folder(const std::filesystem::path& folder);
};

}  // namespace engine
