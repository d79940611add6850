#pragma once

#include <cstdint>

// Wallpaper is a digital print.
enum class ModalRewardType : std::int32_t { Sticker = 0, AnimatedSticker = 1, Wallpaper = 2 };
