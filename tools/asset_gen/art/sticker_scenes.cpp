/*
 * Draws the eleven reward stickers, each in a still and an animated form, on a 512 x 512 layer.
 * Both public draw calls go through scene(), which picks a picture by index, draws it back to
 * front and puts the caption ribbon on last. The still form passes t = 0 and animated = false, and
 * the helpers then use fixed resting values. Animated motion is a pure function of the loop phase
 * t, so frames can be drawn in any order. The caption and ribbon tables share the index that
 * scene() switches on, so they have to be reordered together.
 */
#include "tools/asset_gen/art/sticker_scenes.h"

#include <cmath>

#include "tools/asset_gen/art/character.h"
#include "tools/asset_gen/art/die_cut.h"
#include "tools/asset_gen/art/motifs.h"
#include "tools/asset_gen/art/palette.h"

namespace asset_gen::art {
namespace {

using motifs::CupStyle;

// Indexes 2, 5 and 8 are the route finales of Morvain, Teshko and Pyrelle; 9 and 10 are the
// café game's. The pictures follow that, so a player's reward matches what they just did.
const char* const kStillCaptions[kStickerCount] = {
    "BOM DIA!", "PARTIU!",    "VALEU!",       "QUE DELÍCIA!",   "UAU!",     "TÔ DENTRO!",
    "BORA?",    "CAFEZINHO?", "QUE ENERGIA!", "PAUSA PRO CAFÉ", "AMO CAFÉ!"};
const char* const kAnimatedCaptions[kStickerCount] = {
    "BOM DIA!",    "PARTIU!", "OI!",      "QUE CHEIRINHO!",   "ACHEI!",     "BORA!",
    "NO CAMINHO!", "AMEI!",   "ARRASOU!", "PASSANDO UM CAFÉ", "GRÃO A GRÃO"};

// One ribbon colour per sticker, shared by the still and animated forms even where their pictures
// differ, as at 7 and 10.
const Rgba kRibbon[kStickerCount] = {palette::kCopper,     palette::kPyrelle,  palette::kMorvain,
                                     palette::kCoffee,     palette::kInk,      palette::kTeshko,
                                     palette::kCopperDark, palette::kEspresso, palette::kPyrelle,
                                     palette::kCoffee,     palette::kError};

// Swings between -1 and 1 with period 1: 0 at t = 0, 1 at 0.25, -1 at 0.75. Motion built on it
// joins up when t wraps.
float wave(float t) {
  return std::sin(2 * kPi * t);
}
// Rises from 0 to 1 at t = 0.5 and falls back to 0 at t = 1. The absolute value gives a sharp
// landing, like a bounce.
float hop(float t) {
  return std::fabs(std::sin(kPi * t));
}

// The offset comes before the scale, so dy is in layer pixels, not in the character's own units; a
// negative dy moves the bust up. The transform is restored so that later sparkles and the ribbon
// stay in layer coordinates.
void bust(Painter& p, CharacterId id, const CharacterPose& pose, float dy) {
  p.save();
  p.translate(96, 8 + dy);
  p.scale(0.42f);
  draw_character(p, id, pose);
  p.restore();
}

void disc_backdrop(Painter& p, Rgba color, float r = 190) {
  Path d;
  d.add_circle({256, 236}, r);
  // The gradient centre sits up and to the left of the disc's. With r = 190 it spans 247, about
  // the distance to the farthest rim (58 + 190), so the plain colour is reached only at the lower
  // right.
  p.fill(d, Paint::radial({220, 190}, r * 1.3f, {{0, color.shade(0.2f)}, {1, color}}));
}

void good_morning(Painter& p, float t, bool animated) {
  // The angle argument grows by pi / 6 per loop, so the sun must look the same after that step or
  // the loop will jump. The cup is drawn afterwards to overlap it.
  motifs::sun(p, {256, 180 - (animated ? 24 * hop(t) : 0)}, 84, animated ? t * kPi / 6 : 0.1f,
              palette::kWarning);
  CupStyle s;
  motifs::cup(p, {256, 250}, 230, s);
}

void off_we_go(Painter& p, float t, bool animated) {
  disc_backdrop(p, palette::kNightBottom, 170);
  motifs::route(p, {{96, 380}, {160, 330}, {140, 270}, {230, 250}}, 14, palette::kSurface,
                animated ? -t : 0);
  const float lift = animated ? 50 * hop(t) : 0;
  p.save();
  // On the ground (hop 0) this is 1.08, giving a pin 8% wider and 8% shorter; at the top of the
  // jump it is 1 and the shape is unchanged.
  const float squash = animated ? 1.0f + 0.08f * (1.0f - hop(t)) : 1.0f;
  // Scaling about y = 360, the pin's resting height, keeps its ground point level while it
  // squashes.
  p.concat(Affine::translate(-256, -360)
               .then(Affine::scale(squash, 2.0f - squash))
               .then(Affine::translate(256, 360)));
  motifs::pin(p, {290, 360 - lift}, 300, palette::kPyrelle, palette::kSurface);
  p.restore();
  for (int i = 0; i < 3; ++i) {
    Path speed;
    speed.add_rounded_rect(372, 150 + i * 44.0f, 70 - i * 14.0f, 14, 7);
    p.fill(speed, palette::kWarning);
  }
}

void delicious(Painter& p, float t, bool animated) {
  CupStyle s;
  s.heart = true;
  s.band = palette::kPyrelle;
  motifs::cup(p, {256, 210}, 260, s);
  motifs::steam(p, {256, 190}, 150, animated ? t : 0.2f, palette::kCoffee.with_alpha(0.8f));
  for (int i = 0; i < 3; ++i) {
    // The hearts climb 60 pixels and wrap, a third of a loop apart: at t = 0.5 their climbs are
    // 30, 50 and 10. The still form uses fixed steps of 18 instead.
    const float y = 120 - (animated ? std::fmod(t + i / 3.0f, 1.0f) * 60 : i * 18.0f);
    p.fill(motifs::heart_path({100.0f + i * 150.0f, y + (i == 1 ? -40.0f : 0.0f)}, 60),
           palette::kError);
  }
}

void found_it(Painter& p, float t, bool animated) {
  p.save();
  // One twelfth of a turn per loop matches the 12 passed to burst below, so the last frame leads
  // into the first. Change both together.
  p.rotate(animated ? t * 2 * kPi / 12 : 0, {256, 230});
  motifs::burst(p, {256, 230}, 140, 205, 12, palette::kWarning);
  p.restore();
  const float pulse = animated ? 1.0f + 0.07f * wave(t) : 1.0f;
  p.save();
  // Moves the poster's centre to the origin, scales, then moves it back, so the pulse does not
  // shift it.
  p.concat(
      Affine::translate(-256, -230).then(Affine::scale(pulse)).then(Affine::translate(256, 230)));
  motifs::mini_poster(p, {256, 230}, 250, 4, palette::kMorvain, -0.12f);
  p.restore();
  motifs::sparkle(p, {110, 110}, 26, palette::kCopper);
  motifs::sparkle(p, {410, 350}, 20, palette::kCopper);
}

void map_route(Painter& p, float t, bool animated) {
  const Rgba panel[3] = {palette::kCream, palette::kSurface, palette::kCream.shade(-0.06f)};
  for (int i = 0; i < 3; ++i) {
    const float x = 76 + i * 120.0f;
    // Alternating the sign makes neighbouring panels share an edge: panel 0 ends at 110 - 18 = 92,
    // and panel 1 starts at 110 + (-18) = 92.
    const float skew = (i % 2 == 0) ? 18.0f : -18.0f;
    Path f;
    f.add_polygon({{x, 110 + skew}, {x + 120, 110 - skew}, {x + 120, 370 - skew}, {x, 370 + skew}});
    p.fill(f, panel[i]);
  }
  motifs::route(p, {{100, 330}, {170, 250}, {250, 300}, {330, 200}, {400, 170}}, 12,
                palette::kPyrelle, animated ? -t : 0);
  for (int i = 0; i < 2; ++i) {
    // The half-loop offset shows the pins in turn, the first while t < 0.5 and the second after.
    // The factor 1.5 with the clamp holds each at full size around its peak.
    const float pop =
        animated ? std::clamp(std::sin(2 * kPi * (t + i * 0.5f)) * 1.5f, 0.0f, 1.0f) : 1.0f;
    // Size starts at 0.6 of 90, so without this cut-off a hidden pin would still be drawn 54
    // large.
    if (pop > 0.05f)
      motifs::pin(p, {i == 0 ? 250.0f : 400.0f, i == 0 ? 290.0f : 165.0f}, 90 * (0.6f + 0.4f * pop),
                  palette::kMorvain, palette::kSurface);
  }
}

void espresso(Painter& p, float t, bool animated) {
  CupStyle s;
  s.band = palette::kTeshko;
  motifs::cup(p, {256, 250}, 200, s);
  motifs::steam(p, {256, 230}, 170, animated ? t : 0.1f, palette::kCoffee.with_alpha(0.85f));
  motifs::bean(p, {110, 360}, 70, -0.6f);
  motifs::bean(p, {410, 350}, 60, 0.7f);
}

void love_heart(Painter& p, float t, bool animated) {
  // Two beats per loop; every frame differs from the last, so the encoder keeps them all.
  const float beat = animated ? 1.0f + 0.1f * std::fabs(wave(t)) : 1.0f;
  p.save();
  p.concat(
      Affine::translate(-256, -230).then(Affine::scale(beat)).then(Affine::translate(256, 230)));
  const Path heart = motifs::heart_path({256, 240}, 380);
  p.fill(heart,
         Paint::radial({200, 170}, 260,
                       {{0, palette::kError.shade(0.2f)}, {1, palette::kError.shade(-0.1f)}}));
  motifs::bean(p, {256, 230}, 110, 0.5f, palette::kCoffee);
  p.restore();
  // These need no animated check because the still form passes t = 0. Each makes one whole turn
  // per loop, in opposite directions, and stays outside the heart's scaling.
  motifs::bean(p, {90, 110}, 54, -0.4f + t * 2 * kPi);
  motifs::bean(p, {420, 120}, 48, 0.6f - t * 2 * kPi);
}

void pot_scene(Painter& p, float t, bool animated) {
  disc_backdrop(p, palette::kCream, 175);
  motifs::pot(p, {270, 250}, 300, palette::kMorvain, palette::kCopper);
  motifs::steam(p, {150, 150}, 120, animated ? t : 0.3f, palette::kCoffee.with_alpha(0.7f));
}

void bean_jump(Painter& p, float t, bool animated) {
  disc_backdrop(p, palette::kCopper, 175);
  const float lift = animated ? 70 * hop(t) : 20;
  const float spin = animated ? t * 2 * kPi : 0.4f;
  Path shadow;
  // The shadow narrows as the bean rises: half-width 90 on the ground, 62 at the full lift of 70,
  // and 82 in the still form.
  shadow.add_ellipse({256, 380}, 90 - lift * 0.4f, 16);
  p.fill(shadow, palette::kEspresso.with_alpha(0.3f));
  motifs::bean(p, {256, 270 - lift}, 190, spin);
}

}  // namespace

// Returns string literals, so the caller must not free them. An index out of range gives an empty
// string.
const char* sticker_caption(int index, bool animated) {
  if (index < 0 || index >= kStickerCount) return "";
  return animated ? kAnimatedCaptions[index] : kStillCaptions[index];
}

namespace {

// The index must be from 0 to kStickerCount - 1, because the ribbon colour is looked up directly
// after the switch.
void scene(Painter& p, int index, float t, bool animated) {
  CharacterPose pose;
  switch (index) {
    case 0:
      good_morning(p, t, animated);
      break;
    case 1:
      off_we_go(p, t, animated);
      break;
    case 2:
      disc_backdrop(p, palette::kMorvain.shade(0.5f));
      if (animated) {
        // The wink lasts from 0.4 to 0.7 of the loop, so the eye is open on both sides of the
        // wrap; the still form keeps it closed.
        pose.right_eye_closed = t > 0.4f && t < 0.7f;
        pose.head_tilt = 0.05f * wave(t);
      } else {
        pose.right_eye_closed = true;
      }
      bust(p, CharacterId::Morvain, pose, 0);
      break;
    case 3:
      delicious(p, t, animated);
      break;
    case 4:
      found_it(p, t, animated);
      break;
    case 5:
      disc_backdrop(p, palette::kTeshko.shade(0.5f));
      bust(p, CharacterId::Teshko, pose, animated ? -30 * hop(t) : 0);
      break;
    case 6:
      map_route(p, t, animated);
      break;
    case 7:
      // Stickers 7 and 10 share love_heart: it is the animated form of 7 and the still form of 10.
      if (animated)
        love_heart(p, t, animated);
      else
        espresso(p, t, animated);
      break;
    case 8:
      disc_backdrop(p, palette::kPyrelle.shade(0.5f));
      pose.look = animated ? wave(t) * 0.8f : 0.3f;
      pose.head_tilt = animated ? 0.06f * wave(t) : -0.04f;
      bust(p, CharacterId::Pyrelle, pose, 0);
      motifs::sparkle(p, {90, 90}, animated ? 20 + 12 * hop(t) : 26, palette::kWarning);
      motifs::sparkle(p, {430, 150}, animated ? 28 - 12 * hop(t) : 20, palette::kWarning);
      break;
    case 9:
      pot_scene(p, t, animated);
      break;
    case 10:
    default:
      if (animated)
        bean_jump(p, t, animated);
      else
        love_heart(p, t, animated);
      break;
  }
  // Drawn last so it lies over the picture. Even indexes tilt one way and odd ones the other.
  caption_ribbon(p, sticker_caption(index, animated), {256, 430}, 440, kRibbon[index],
                 (index % 2 == 0) ? -0.05f : 0.05f);
}

}  // namespace

void draw_sticker(Painter& p, int index) {
  scene(p, index, 0.0f, false);
}

void draw_animated_sticker(Painter& p, int index, float t) {
  scene(p, index, t, true);
}

}  // namespace asset_gen::art
