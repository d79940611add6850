/*
 * Draws three characters as head-and-shoulders busts in one fixed coordinate space, with the
 * centre line at x = 384 and the torso ending at y = 1024; callers place and size them by
 * transforming the Painter first. draw_character looks up the colours, applies the tilt and hands
 * over to one function per character. Those functions share the torso, neck, ears and face helpers
 * and add clothes and hair between the calls. Nothing is sorted by depth, so the order of the
 * calls is what puts one part in front of another.
 */
#include "tools/asset_gen/art/character.h"

#include <algorithm>
#include <cmath>

#include "tools/asset_gen/art/motifs.h"
#include "tools/asset_gen/art/palette.h"

namespace asset_gen {
namespace {

struct Look {
  // look_of fills these by position, so reordering the fields would swap colours without a compile
  // error.
  Rgba main, dark, light, skin, hair;
};

// The default label shares Pyrelle's case, so an unexpected id still gets a full set of colours.
Look look_of(CharacterId id) {
  switch (id) {
    case CharacterId::Morvain:
      return {palette::kMorvain, Rgba::hex(0x2549A8), Rgba::hex(0x8FB0F5), Rgba::hex(0xE9B68C),
              Rgba::hex(0x1C2A5E)};
    case CharacterId::Teshko:
      return {palette::kTeshko, Rgba::hex(0x23865A), Rgba::hex(0x9BE3BE), Rgba::hex(0xB97E55),
              Rgba::hex(0x1D4D36)};
    case CharacterId::Pyrelle:
    default:
      return {palette::kPyrelle, Rgba::hex(0xB23A28), Rgba::hex(0xF6A089), Rgba::hex(0xF2CBA8),
              Rgba::hex(0xC7361F)};
  }
}

constexpr float kCx = 384.0f;
// The eyes, cheeks, nose, mouth, brows and ears are placed from this height, but heads, hats and
// hair use absolute y values, so changing it alone would slide the features across the head.
constexpr float kEyeY = 470.0f;

Path circle(Vec2 c, float r) {
  Path p;
  p.add_circle(c, r);
  return p;
}

Path ellipse(Vec2 c, float rx, float ry) {
  Path p;
  p.add_ellipse(c, rx, ry);
  return p;
}

// The outline is symmetrical about kCx, 288 to each side. Its top edge at 712 lies above the
// neck's lower end at 740, so the neck has to be painted after the torso to overlap it.
void torso(Painter& p, const Look& lk) {
  Path body;
  body.move_to({96, 1024});
  body.line_to({96, 900});
  body.cubic_to({96, 790}, {190, 720}, {300, 712});
  body.line_to({468, 712});
  body.cubic_to({578, 720}, {672, 790}, {672, 900});
  body.line_to({672, 1024});
  body.close();
  p.shadow(body, Rgba{0, 0, 0, 0.25f}, 20, {0, 10});
  p.fill(body, Paint::linear({0, 712}, {0, 1024},
                             {{0, lk.main.shade(0.08f)}, {1, lk.main.shade(-0.18f)}}));
}

void neck(Painter& p, const Look& lk) {
  Path n;
  n.add_rounded_rect(kCx - 58, 590, 116, 150, 40);
  p.fill(n, lk.skin.shade(-0.16f));
}

// Call this before painting the head, which hides the inner part of each ear. For Morvain the ears
// reach 160 + 34 = 194 from the centre and the head 165, leaving 29 in view.
void ears(Painter& p, const Look& lk, float half_width) {
  for (float side : {-1.0f, 1.0f}) {
    p.fill(ellipse({kCx + side * half_width, kEyeY + 30}, 34, 46), lk.skin.shade(-0.06f));
    p.fill(ellipse({kCx + side * (half_width + 4), kEyeY + 30}, 16, 24), lk.skin.shade(-0.2f));
  }
}

void eye(Painter& p, Vec2 c, bool closed, float look, Rgba lid) {
  if (closed) {
    Path arc;
    // With y pointing down, these angles trace the lower part of the circle, so the closed eye is
    // a curve that sags to 16 below c.
    arc.arc_to({c.x, c.y - 14}, 30, kPi * 0.15f, kPi * 0.85f);
    p.stroke(arc, 13, palette::kInk);
    Path lash;
    lash.move_to({c.x + 28, c.y - 2});
    lash.line_to({c.x + 40, c.y - 10});
    p.stroke(lash, 8, palette::kInk);
    (void)lid;
    return;
  }
  p.fill(ellipse(c, 34, 40), palette::kWhite);
  // Keep look between -1 and 1, as it is not clamped: at 1 the pupil's edge is 12 + 21 = 33 from
  // the centre, just inside the white's 34. The highlights are placed from the pupil and travel
  // with it.
  const Vec2 pupil{c.x + look * 12, c.y + 4};
  p.fill(circle(pupil, 21), palette::kInk);
  p.fill(circle({pupil.x + 8, pupil.y - 9}, 7.5f), palette::kWhite);
  p.fill(circle({pupil.x - 7, pupil.y + 8}, 3.5f), palette::kWhite.with_alpha(0.8f));
}

void face(Painter& p, const Look& lk, const CharacterPose& pose) {
  // Left and right are as seen in the picture, not the character's own.
  eye(p, {kCx - 82, kEyeY}, pose.left_eye_closed, pose.look, lk.skin);
  eye(p, {kCx + 82, kEyeY}, pose.right_eye_closed, pose.look, lk.skin);
  // Cheeks and nose.
  for (float side : {-1.0f, 1.0f})
    p.fill(ellipse({kCx + side * 118, kEyeY + 78}, 32, 20), palette::kBlush.with_alpha(0.5f));
  Path nose;
  nose.add_rounded_rect(kCx - 18, kEyeY + 28, 36, 58, 18);
  p.fill(nose, lk.skin.shade(-0.14f));
  // The mouth opens with the smile amount; a calm face is a soft curve.
  const float open = std::clamp(pose.smile, 0.0f, 1.0f);
  const Vec2 m{kCx, kEyeY + 118};
  // A calm mouth ends the function here, so anything added below is drawn for open mouths alone.
  if (open < 0.2f) {
    Path line;
    line.arc_to({m.x, m.y - 40}, 50, kPi * 0.3f, kPi * 0.7f);
    p.stroke(line, 12, palette::kInk);
    return;
  }
  Path mouth;
  mouth.move_to({m.x - 62, m.y});
  mouth.line_to({m.x + 62, m.y});
  // The curve reaches three quarters of the way to its control points, so the mouth is 52.5 deep
  // at a full smile and 10.5 at the 0.2 threshold.
  mouth.cubic_to({m.x + 60, m.y + 70 * open}, {m.x - 60, m.y + 70 * open}, {m.x - 62, m.y});
  mouth.close();
  p.fill(mouth, Rgba::hex(0x6E2233));
  p.save();
  p.clip(mouth);
  // Tongue and teeth are larger than the opening and rely on the clip for their shape. At a full
  // smile the tongue's centre is 62 down, below the lip at 52.5, so just its upper part shows. The
  // teeth come second to stay in front.
  p.fill(ellipse({m.x, m.y + 62 * open}, 40, 26 * open + 4), Rgba::hex(0xE46A6F));
  Path teeth;
  teeth.add_rect(m.x - 60, m.y - 4, 120, 16);
  p.fill(teeth, palette::kWhite);
  p.restore();
}

void morvain(Painter& p, const Look& lk, const CharacterPose& pose) {
  torso(p, lk);
  // Jacket lapels over a white shirt and a copper scarf.
  Path shirt;
  shirt.add_polygon({{kCx - 90, 712}, {kCx + 90, 712}, {kCx, 900}});
  p.fill(shirt, palette::kSurface);
  for (float side : {-1.0f, 1.0f}) {
    Path lapel;
    lapel.add_polygon({{kCx + side * 96, 712},
                       {kCx + side * 170, 728},
                       {kCx + side * 40, 980},
                       {kCx + side * 10, 900}});
    p.fill(lapel, lk.dark);
  }
  Path pocket;
  pocket.add_rounded_rect(kCx + 140, 860, 96, 20, 6);
  p.fill(pocket, lk.dark);
  Path pen;
  pen.add_rounded_rect(kCx + 160, 826, 16, 46, 8);
  p.fill(pen, palette::kCopper);
  neck(p, lk);
  Path scarf;
  // Spans 680 to 746, which hides the neck's lower end at 740.
  scarf.add_rounded_rect(kCx - 120, 680, 240, 66, 33);
  p.fill(scarf, palette::kCopper);
  Path tail;
  tail.add_polygon({{kCx + 40, 720}, {kCx + 96, 720}, {kCx + 120, 850}, {kCx + 64, 858}});
  p.fill(tail, palette::kCopperDark);
  Path stripe;
  stripe.add_rect(kCx + 50, 800, 64, 14);
  p.fill(stripe.transformed(Affine::rotate_about(-0.18f, {kCx + 82, 807})), palette::kWarning);
  ears(p, lk, 160);
  Path head;
  head.add_rounded_rect(kCx - 165, 250, 330, 400, 150);
  p.fill(head, Paint::linear({0, 250}, {0, 650},
                             {{0, lk.skin.shade(0.05f)}, {1, lk.skin.shade(-0.05f)}}));
  // Side hair and a tidy beard line frame the long face.
  for (float side : {-1.0f, 1.0f}) {
    Path side_hair;
    // side mirrors the centre of the shape, but the rectangle starts at its left edge, so half the
    // width is subtracted on both sides: 210 to 258 on the left, 510 to 558 on the right.
    side_hair.add_rounded_rect(kCx + side * 150 - 24, 330, 48, 150, 24);
    p.fill(side_hair, lk.hair);
  }
  face(p, lk, pose);
  Path moustache;
  // Runs left to right along the upper edge and back along the lower one. It follows face()
  // because it overlaps the nose and sits just above the mouth line.
  moustache.move_to({kCx - 78, kEyeY + 112});
  moustache.cubic_to({kCx - 50, kEyeY + 78}, {kCx - 10, kEyeY + 86}, {kCx, kEyeY + 98});
  moustache.cubic_to({kCx + 10, kEyeY + 86}, {kCx + 50, kEyeY + 78}, {kCx + 78, kEyeY + 112});
  moustache.cubic_to({kCx + 40, kEyeY + 104}, {kCx + 10, kEyeY + 110}, {kCx, kEyeY + 116});
  moustache.cubic_to({kCx - 10, kEyeY + 110}, {kCx - 40, kEyeY + 104}, {kCx - 78, kEyeY + 112});
  p.fill(moustache.close(), lk.hair);
  // Round glasses.
  for (float side : {-1.0f, 1.0f})
    p.stroke(circle({kCx + side * 82, kEyeY}, 56), 11, palette::kInk);
  Path bridge;
  // Here the angles trace the upper part of the circle. The arc ends about 25 from the centre line
  // and the lens rims start at 82 - 56 = 26, so the strokes join.
  bridge.arc_to({kCx, kEyeY + 6}, 28, kPi * 1.15f, kPi * 1.85f);
  p.stroke(bridge, 10, palette::kInk);
  for (float side : {-1.0f, 1.0f}) {
    Path brow;
    brow.move_to({kCx + side * 118, kEyeY - 84});
    brow.quad_to({kCx + side * 82, kEyeY - 104}, {kCx + side * 46, kEyeY - 86});
    p.stroke(brow, 16, lk.hair);
  }
  // A flat cap: crown, band and a brim that leans forward.
  Path crown;
  // The cap goes on last, over the top of the head at 250 and the upper ends of the side hair at
  // 330.
  crown.move_to({kCx - 190, 330});
  crown.cubic_to({kCx - 200, 190}, {kCx + 160, 150}, {kCx + 200, 300});
  crown.line_to({kCx + 196, 340});
  crown.line_to({kCx - 190, 340});
  crown.close();
  p.shadow(crown, Rgba{0, 0, 0, 0.25f}, 12, {0, 8});
  p.fill(crown, Paint::linear({kCx - 200, 200}, {kCx + 200, 320},
                              {{0, lk.main.shade(0.12f)}, {1, lk.dark}}));
  Path brim;
  brim.move_to({kCx - 200, 330});
  brim.cubic_to({kCx - 120, 300}, {kCx + 240, 290}, {kCx + 290, 350});
  brim.cubic_to({kCx + 200, 372}, {kCx - 120, 372}, {kCx - 200, 350});
  p.fill(brim.close(), lk.dark.shade(-0.2f));
  Path button;
  button.add_circle({kCx - 10, 196}, 14);
  p.fill(button, palette::kCopper);
  (void)pose;
}

void teshko(Painter& p, const Look& lk, const CharacterPose& pose) {
  torso(p, lk);
  // Hoodie: a hood collar, drawstrings and backpack straps.
  Path hood;
  hood.add_rounded_rect(kCx - 180, 680, 360, 110, 55);
  p.fill(hood, lk.dark);
  for (float side : {-1.0f, 1.0f}) {
    Path strap;
    strap.add_rounded_rect(kCx + side * 210 - 34, 730, 68, 320, 30);
    p.fill(strap.transformed(Affine::rotate_about(side * -0.12f, {kCx + side * 210, 760})),
           Rgba::hex(0x6B4A2E));
    Path buckle;
    buckle.add_rounded_rect(kCx + side * 214 - 26, 860, 52, 34, 8);
    p.fill(buckle, palette::kWarning);
    Path cord;
    cord.move_to({kCx + side * 40, 760});
    cord.line_to({kCx + side * 46, 880});
    p.stroke(cord, 10, palette::kSurface);
    p.fill(circle({kCx + side * 46, 890}, 12), palette::kSurface);
  }
  // A leaf badge on the chest.
  Path leaf;
  leaf.move_to({kCx - 140, 950});
  leaf.quad_to({kCx - 150, 880}, {kCx - 90, 870});
  leaf.quad_to({kCx - 80, 940}, {kCx - 140, 950});
  p.fill(leaf.close(), lk.light);
  neck(p, lk);
  ears(p, lk, 186);
  p.fill(
      circle({kCx, 450}, 200),
      Paint::radial({kCx - 60, 380}, 280, {{0, lk.skin.shade(0.08f)}, {1, lk.skin.shade(-0.06f)}}));
  face(p, lk, pose);
  for (float side : {-1.0f, 1.0f}) {
    Path brow;
    brow.add_rounded_rect(kCx + side * 82 - 36, kEyeY - 92, 72, 20, 10);
    p.fill(brow, lk.hair);
  }
  // Curly hair: a crown of overlapping circles, then a headband across it.
  Path curls;
  // Centres and radii are matched by index, and both loops below count to 9, so a new curl needs
  // an entry in each array and a new limit in each loop. One shared path gives the crown a single
  // shadow instead of one from each curl onto the next.
  const Vec2 curl_centres[] = {{kCx - 170, 360}, {kCx - 130, 290}, {kCx - 60, 250},
                               {kCx + 20, 238},  {kCx + 96, 256},  {kCx + 156, 300},
                               {kCx + 186, 370}, {kCx - 40, 300},  {kCx + 60, 300}};
  const float curl_r[] = {64, 70, 72, 74, 70, 66, 58, 70, 70};
  for (int i = 0; i < 9; ++i) curls.add_circle(curl_centres[i], curl_r[i]);
  p.shadow(curls, Rgba{0, 0, 0, 0.25f}, 10, {0, 8});
  p.fill(curls, lk.hair);
  // Every second curl gets a highlight, up and to the left of its centre.
  for (int i = 0; i < 9; i += 2)
    p.fill(circle(curl_centres[i] + Vec2{-16, -18}, curl_r[i] * 0.28f), lk.hair.shade(0.18f));
  Path band;
  // The front curls hang down to 300 + 70 = 370, about where the band's lower edge passes at the
  // middle, so the band covers their scalloped ends.
  band.move_to({kCx - 200, 372});
  band.cubic_to({kCx - 120, 318}, {kCx + 120, 318}, {kCx + 200, 372});
  band.line_to({kCx + 196, 410});
  band.cubic_to({kCx + 120, 356}, {kCx - 120, 356}, {kCx - 196, 410});
  p.fill(band.close(), lk.main.shade(0.1f));
  Path sprout;
  sprout.move_to({kCx + 20, 190});
  sprout.quad_to({kCx + 10, 130}, {kCx + 70, 110});
  sprout.quad_to({kCx + 80, 170}, {kCx + 20, 190});
  p.fill(sprout.close(), lk.light);
  (void)pose;
}

void pyrelle(Painter& p, const Look& lk, const CharacterPose& pose) {
  // Flame hair behind the head first, so the face sits inside it.
  const struct {
    // x is measured from kCx, and h rises from the shared base at 470. The tallest flame, at 470,
    // already reaches y = 0.
    float x, w, h, lean;
  } back_flames[] = {{-170, 150, 330, -0.5f},
                     {-90, 160, 420, -0.2f},
                     {0, 170, 470, 0.05f},
                     {90, 160, 430, 0.25f},
                     {170, 150, 340, 0.5f}};
  for (const auto& f : back_flames) {
    const Path flame = motifs::flame_path({kCx + f.x, 470}, f.w, f.h, f.lean);
    // The gradient is fitted to each flame's own height, so short and tall ones alike go from a
    // bright tip to a dark base.
    p.fill(flame, Paint::linear({0, 470 - f.h}, {0, 470},
                                {{0, palette::kWarning}, {0.45f, lk.main}, {1, lk.dark}}));
  }
  Path back_hair;
  back_hair.add_rounded_rect(kCx - 215, 380, 430, 330, 140);
  p.fill(back_hair, lk.dark);
  torso(p, lk);
  // An apron bib with a bean badge over a light top.
  Path top;
  top.add_polygon({{kCx - 120, 712}, {kCx + 120, 712}, {kCx + 60, 800}, {kCx - 60, 800}});
  p.fill(top, lk.light);
  Path apron;
  // Runs on to 1090, past the torso's end at 1024, so the rounded lower corners fall below the
  // bust.
  apron.add_rounded_rect(kCx - 140, 790, 280, 300, 40);
  p.fill(apron, palette::kSurface);
  for (float side : {-1.0f, 1.0f}) {
    Path strap;
    strap.move_to({kCx + side * 120, 800});
    strap.line_to({kCx + side * 150, 712});
    p.stroke(strap, 20, palette::kSurface);
  }
  motifs::bean(p, {kCx, 900}, 80, 0.4f, palette::kCoffee);
  neck(p, lk);
  ears(p, lk, 168);
  // Each hoop's top, at 542, overlaps the bottom of the ear at 546, so it appears to hang from the
  // lobe. The head is painted later and covers the inner side.
  for (float side : {-1.0f, 1.0f})
    p.stroke(circle({kCx + side * 176, kEyeY + 96}, 24), 9, palette::kWarning);
  Path head;
  head.move_to({kCx, 660});
  head.cubic_to({kCx - 130, 660}, {kCx - 180, 560}, {kCx - 180, 450});
  head.cubic_to({kCx - 180, 320}, {kCx - 100, 260}, {kCx, 260});
  head.cubic_to({kCx + 100, 260}, {kCx + 180, 320}, {kCx + 180, 450});
  head.cubic_to({kCx + 180, 560}, {kCx + 130, 660}, {kCx, 660});
  p.fill(head.close(), Paint::linear({0, 260}, {0, 660},
                                     {{0, lk.skin.shade(0.06f)}, {1, lk.skin.shade(-0.04f)}}));
  face(p, lk, pose);
  for (float side : {-1.0f, 1.0f}) {
    Path brow;
    brow.move_to({kCx + side * 120, kEyeY - 70});
    brow.quad_to({kCx + side * 90, kEyeY - 100}, {kCx + side * 50, kEyeY - 84});
    p.stroke(brow, 12, lk.hair.shade(-0.3f));
  }
  // A swept fringe whose lower edge breaks into flame tongues over the forehead.
  Path bang;
  bang.move_to({kCx - 188, 450});
  // The curve peaks at about y = 240, above the head's top at 260, so no bare scalp shows. The
  // quads that follow run back from right to left and form the tongues.
  bang.cubic_to({kCx - 200, 170}, {kCx + 200, 170}, {kCx + 188, 450});
  bang.quad_to({kCx + 160, 370}, {kCx + 100, 350});
  bang.quad_to({kCx + 80, 385}, {kCx + 30, 400});
  bang.quad_to({kCx + 20, 355}, {kCx - 40, 345});
  bang.quad_to({kCx - 80, 390}, {kCx - 130, 415});
  bang.quad_to({kCx - 150, 380}, {kCx - 188, 450});
  p.fill(bang.close(), Paint::linear({0, 260}, {0, 440}, {{0, lk.main.shade(0.1f)}, {1, lk.dark}}));
  motifs::sparkle(p, {kCx + 150, 300}, 34, palette::kWarning);
  (void)pose;
}

}  // namespace

Rgba character_color(CharacterId id) {
  return look_of(id).main;
}

const char* character_name(CharacterId id) {
  switch (id) {
    case CharacterId::Morvain:
      return "Morvain";
    case CharacterId::Teshko:
      return "Teshko";
    case CharacterId::Pyrelle:
    default:
      return "Pyrelle";
  }
}

void draw_character(Painter& p, CharacterId id, const CharacterPose& pose) {
  const Look lk = look_of(id);
  p.save();
  // The tilt turns the entire bust, shoulders included, about a point low on the chest. It is set
  // before any part is painted, so the parts stay aligned, and restore() drops it for the caller.
  if (pose.head_tilt != 0.0f) p.rotate(pose.head_tilt, {kCx, 900});
  switch (id) {
    case CharacterId::Morvain:
      morvain(p, lk, pose);
      break;
    case CharacterId::Teshko:
      teshko(p, lk, pose);
      break;
    case CharacterId::Pyrelle:
      pyrelle(p, lk, pose);
      break;
  }
  p.restore();
}

}  // namespace asset_gen
