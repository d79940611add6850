#pragma once

#include <cstdint>

#include "engine/core/color.h"

// The game's style sheet: every authored scene takes its colours, type sizes, radii and spacing
// from here, so that the screens stay consistent with one another.
namespace scenes::style {

constexpr engine::Color rgb(std::uint32_t hex, float alpha = 1.0f) {
  return {static_cast<float>((hex >> 16) & 0xFF) / 255.0f,
          static_cast<float>((hex >> 8) & 0xFF) / 255.0f, static_cast<float>(hex & 0xFF) / 255.0f,
          alpha};
}

// Palette.
inline constexpr engine::Color kNightTop = rgb(0x1B1530);
inline constexpr engine::Color kNightBottom = rgb(0x2E2151);
inline constexpr engine::Color kSurface = rgb(0xFFF8EE);
inline constexpr engine::Color kInkOnSurface = rgb(0x2B2233);
inline constexpr engine::Color kInkOnBackground = rgb(0xFFFFFF);
inline constexpr engine::Color kInkSecondary = rgb(0xCFC6E0);
inline constexpr engine::Color kPrimary = rgb(0xE07A3F);
inline constexpr engine::Color kPrimaryPressed = rgb(0xB85E2C);
inline constexpr engine::Color kDisabled = rgb(0x8A7F92, 0.6f);
inline constexpr engine::Color kSuccess = rgb(0x3FB67A);
inline constexpr engine::Color kError = rgb(0xE04F5F);
inline constexpr engine::Color kWarning = rgb(0xF2C14E);
inline constexpr engine::Color kBackdrop = rgb(0x000000, 0.6f);
inline constexpr engine::Color kShadow = rgb(0x000000, 0.35f);
inline constexpr engine::Color kMorvain = rgb(0x3D6FE0);
inline constexpr engine::Color kTeshko = rgb(0x3FB67A);
inline constexpr engine::Color kPyrelle = rgb(0xE0563F);

// Multiplying the primary colour by this gives its pressed look.
inline constexpr engine::Color kPrimaryPressedTint{kPrimaryPressed.r / kPrimary.r,
                                                   kPrimaryPressed.g / kPrimary.g,
                                                   kPrimaryPressed.b / kPrimary.b, 1.0f};

// Type sizes at the reference resolution (DejaVu Sans: bold for titles and buttons).
inline constexpr float kTitleSize = 72;
inline constexpr float kHeadingSize = 56;
inline constexpr float kButtonSize = 48;
inline constexpr float kBodySize = 44;
inline constexpr float kCaptionSize = 34;

// Shapes and spacing (canvas units; everything sits on an 8-unit grid).
inline constexpr float kGrid = 8;
inline constexpr float kSafeMargin = 48;
inline constexpr float kButtonHeight = 144;
inline constexpr float kButtonRadius = 36;
inline constexpr float kIconButtonSize = 128;
inline constexpr float kFieldHeight = 132;
inline constexpr float kFieldRadius = 24;
inline constexpr float kPanelWidth = 920;
inline constexpr float kPanelRadius = 48;
inline constexpr float kPanelPadding = 64;
inline constexpr float kOutlineWidth = 4;

// Drawing order of the layers that sit above every screen and modal.
inline constexpr int kFadeOverlayOrder = 30000;
inline constexpr int kInputBlockerOrder = 32000;

}  // namespace scenes::style
