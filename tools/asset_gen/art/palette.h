/*
 * Named compile-time colours for the illustrations, each built from a six-digit hex value and used
 * by name where a drawing needs it. Code that wants a tint, shade or transparency derives it at
 * the call, so a change here also moves those variants.
 */
#pragma once

#include "tools/asset_gen/rgba.h"

// The art direction's colours, plus the few café browns the illustrations need.
namespace asset_gen::palette {

inline constexpr Rgba kNightTop = Rgba::hex(0x1B1530);
inline constexpr Rgba kNightBottom = Rgba::hex(0x2E2151);
inline constexpr Rgba kSurface = Rgba::hex(0xFFF8EE);
inline constexpr Rgba kInk = Rgba::hex(0x2B2233);
inline constexpr Rgba kWhite = Rgba::hex(0xFFFFFF);
inline constexpr Rgba kSecondary = Rgba::hex(0xCFC6E0);
inline constexpr Rgba kCopper = Rgba::hex(0xE07A3F);
inline constexpr Rgba kCopperDark = Rgba::hex(0xB85E2C);
inline constexpr Rgba kSuccess = Rgba::hex(0x3FB67A);
inline constexpr Rgba kError = Rgba::hex(0xE04F5F);
inline constexpr Rgba kWarning = Rgba::hex(0xF2C14E);
inline constexpr Rgba kMorvain = Rgba::hex(0x3D6FE0);
// Same value as kSuccess but a separate constant, so recolouring one leaves the other as it was.
inline constexpr Rgba kTeshko = Rgba::hex(0x3FB67A);
inline constexpr Rgba kPyrelle = Rgba::hex(0xE0563F);

inline constexpr Rgba kCoffee = Rgba::hex(0x6B3E26);
inline constexpr Rgba kEspresso = Rgba::hex(0x3A2418);
inline constexpr Rgba kCream = Rgba::hex(0xF3DFC1);
inline constexpr Rgba kLatte = Rgba::hex(0xC8936A);
inline constexpr Rgba kBlush = Rgba::hex(0xF08A7A);

}  // namespace asset_gen::palette
