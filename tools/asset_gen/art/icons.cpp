/*
 * Draws the interface icons as white shapes on a 256 x 256 transparent canvas. Each icon is a
 * plain function of the Painter, and a table pairs it with its file name to make the jobs. Solid
 * forms are filled first and details then erased from them, so within an icon the order of fills
 * and erasures decides what remains visible.
 */
#include <cmath>
#include <string>

#include "tools/asset_gen/art/families.h"
#include "tools/asset_gen/art/palette.h"

namespace asset_gen::art {
namespace {

// Icons are white on transparent and tinted at run time; details inside a solid glyph are
// punched out rather than painted dark, so the tint shows through them.
constexpr float kLine = 22.0f;
const Rgba kGlyph = palette::kWhite;

// Leaves the path open, so a stroke has two free ends; an empty list gives an empty path.
Path polyline(std::initializer_list<Vec2> pts) {
  Path p;
  bool first = true;
  for (Vec2 v : pts) {
    if (first)
      p.move_to(v);
    else
      p.line_to(v);
    first = false;
  }
  return p;
}

// Removes the shape from what has been drawn so far, so it has to follow the fill it cuts. The
// restore brings back the earlier blend mode; without it the next fill would erase too.
void punch(Painter& p, const Path& shape) {
  p.save();
  p.set_blend(Blend::Erase);
  p.fill(shape, kGlyph);
  p.restore();
}

void profile(Painter& p) {
  Path head;
  head.add_circle({128, 92}, 46);
  p.fill(head, kGlyph);
  Path body;
  body.move_to({44, 218});
  body.cubic_to({44, 160}, {86, 148}, {128, 148});
  body.cubic_to({170, 148}, {212, 160}, {212, 218});
  body.close();
  p.fill(body, kGlyph);
}

void chevron(Painter& p, bool left) {
  // The sign mirrors the arrow about x = 128: the tip lies at 86 for left and at 170 for right.
  const float s = left ? 1.0f : -1.0f;
  p.stroke(polyline({{128 + s * 30, 56}, {128 - s * 42, 128}, {128 + s * 30, 200}}), kLine + 6,
           kGlyph);
}

void back(Painter& p) {
  p.stroke(polyline({{108, 64}, {44, 128}, {108, 192}}), kLine, kGlyph);
  // The shaft starts at 52, a little inside the arrow's tip at 44, so its end stays hidden under
  // the head.
  p.stroke(polyline({{52, 128}, {212, 128}}), kLine, kGlyph);
}

void close(Painter& p) {
  p.stroke(polyline({{64, 64}, {192, 192}}), kLine + 4, kGlyph);
  p.stroke(polyline({{192, 64}, {64, 192}}), kLine + 4, kGlyph);
}

void lock(Painter& p) {
  Path shackle;
  shackle.move_to({84, 120});
  shackle.line_to({84, 92});
  // Angles grow clockwise on screen because y points down, so this half turn runs from (84, 92)
  // over the top at y = 48 to (172, 92).
  shackle.arc_to({128, 92}, 44, kPi, 2 * kPi);
  shackle.line_to({172, 120});
  p.stroke(shackle, kLine, kGlyph);
  Path body;
  // The body starts at y = 112 and covers the shackle's ends at 120.
  body.add_rounded_rect(52, 112, 152, 116, 24);
  p.fill(body, kGlyph);
  Path hole;
  hole.add_circle({128, 158}, 16);
  hole.add_rounded_rect(120, 160, 16, 36, 8);
  punch(p, hole);
}

void rounded_tile(Painter& p) {
  Path tile;
  tile.add_rounded_rect(32, 32, 192, 192, 48);
  p.fill(tile, kGlyph);
}

void facebook(Painter& p) {
  Path disc;
  disc.add_circle({128, 128}, 100);
  p.fill(disc, kGlyph);
  // A bold lower-case f knocked out of the disc.
  p.save();
  p.set_blend(Blend::Erase);
  p.text("f", {142, 146}, 250, kGlyph);
  p.restore();
}

void instagram(Painter& p) {
  Path frame;
  frame.add_rounded_rect(40, 40, 176, 176, 52);
  p.stroke(frame, kLine, kGlyph);
  Path lens;
  lens.add_circle({128, 128}, 40);
  p.stroke(lens, kLine, kGlyph);
  Path dot;
  dot.add_circle({176, 80}, 13);
  p.fill(dot, kGlyph);
}

void youtube(Painter& p) {
  Path screen;
  screen.add_rounded_rect(24, 56, 208, 144, 44);
  p.fill(screen, kGlyph);
  Path play;
  // The corners average to (128, 128), the middle of the screen shape. The triangle's box
  // therefore sits 10 units to the right, which looks balanced for a pointed form.
  play.add_polygon({{108, 92}, {168, 128}, {108, 164}});
  punch(p, play);
}

void linkedin(Painter& p) {
  rounded_tile(p);
  Path dot;
  dot.add_circle({84, 82}, 16);
  Path stem;
  stem.add_rect(70, 112, 28, 80);
  Path n;
  n.add_rect(116, 112, 26, 80);
  punch(p, dot);
  punch(p, stem);
  punch(p, n);
  Path arch;
  arch.move_to({129, 150});
  arch.cubic_to({129, 126}, {144, 114}, {160, 114});
  arch.cubic_to({178, 114}, {186, 126}, {186, 146});
  arch.line_to({186, 192});
  p.save();
  p.set_blend(Blend::Erase);
  // The stroke is as wide as the left leg already cut, 116 to 142, so the two merge into one
  // letter. The right leg comes from this stroke alone.
  p.stroke(arch, 26, kGlyph);
  p.restore();
}

void sticker(Painter& p) {
  // A square sticker with its corner peeling up.
  Path sheet;
  sheet.move_to({64, 40});
  sheet.line_to({192, 40});
  // Each rounded corner is a quarter circle that begins where the previous line ended, here from
  // (192, 40) to (216, 64). Moving a line end means moving its arc as well.
  sheet.arc_to({192, 64}, 24, -kPi / 2, 0);
  sheet.line_to({216, 150});
  sheet.line_to({150, 216});
  sheet.line_to({64, 216});
  sheet.arc_to({64, 192}, 24, kPi / 2, kPi);
  sheet.line_to({40, 64});
  sheet.arc_to({64, 64}, 24, kPi, 3 * kPi / 2);
  p.fill(sheet.close(), kGlyph);
  Path fold;
  fold.add_polygon({{216, 150}, {150, 216}, {156, 156}});
  p.save();
  p.set_blend(Blend::Erase);
  p.stroke(polyline({{216, 150}, {150, 216}}), 14, kGlyph);
  p.restore();
  p.fill(fold, kGlyph);
  Path smile;
  // From 36 to 144 degrees with y downwards, the arc passes below its centre and so curves up at
  // both ends.
  smile.arc_to({118, 118}, 44, kPi * 0.2f, kPi * 0.8f);
  Path eyes;
  eyes.add_circle({98, 100}, 11);
  eyes.add_circle({138, 100}, 11);
  punch(p, eyes);
  p.save();
  p.set_blend(Blend::Erase);
  p.stroke(smile, 14, kGlyph);
  p.restore();
}

void print(Painter& p) {
  Path frame;
  frame.add_rounded_rect(36, 52, 184, 152, 22);
  p.fill(frame, kGlyph);
  Path inside;
  inside.add_rounded_rect(56, 72, 144, 112, 10);
  // The window has to be cut before the hills and sun are filled, or it would erase them. The
  // hills stay 8 units clear of its left, right and lower edges.
  punch(p, inside);
  Path hills;
  hills.add_polygon({{64, 176}, {108, 116}, {138, 154}, {156, 134}, {192, 176}});
  p.fill(hills, kGlyph);
  Path sun;
  sun.add_circle({164, 100}, 14);
  p.fill(sun, kGlyph);
}

void camera(Painter& p) {
  Path body;
  body.add_rounded_rect(28, 72, 200, 144, 30);
  body.add_rounded_rect(88, 48, 80, 40, 14);
  p.fill(body, kGlyph);
  Path lens;
  lens.add_circle({128, 144}, 48);
  punch(p, lens);
  Path inner;
  inner.add_circle({128, 144}, 30);
  // Refilling a disc of 30 inside the hole of 48 leaves a clear ring 18 wide.
  p.fill(inner, kGlyph);
  Path flash;
  flash.add_circle({192, 100}, 10);
  punch(p, flash);
}

void check(Painter& p) {
  p.stroke(polyline({{52, 134}, {104, 186}, {204, 76}}), kLine + 6, kGlyph);
}

void share(Painter& p) {
  const Vec2 a{184, 64}, b{72, 128}, c{184, 192};
  p.stroke(polyline({a, b, c}), 16, kGlyph);
  // Discs of radius 32 cover the line's ends and its bend.
  for (Vec2 v : {a, b, c}) {
    Path node;
    node.add_circle(v, 32);
    p.fill(node, kGlyph);
  }
}

void download(Painter& p) {
  p.stroke(polyline({{128, 36}, {128, 150}}), kLine, kGlyph);
  p.stroke(polyline({{76, 104}, {128, 156}, {180, 104}}), kLine, kGlyph);
  p.stroke(polyline({{44, 168}, {44, 212}, {212, 212}, {212, 168}}), kLine, kGlyph);
}

}  // namespace

void add_icons(std::vector<AssetJob>& jobs) {
  // Plain function pointers suffice as the two arrow lambdas capture nothing; a lambda with a
  // capture would not convert. The table is local, but each job gets its own path string and a
  // copy of the pointer.
  const struct {
    const char* name;
    void (*draw)(Painter&);
  } icons[] = {{"profile", profile},
               {"back", back},
               {"close", close},
               {"arrow_left", [](Painter& p) { chevron(p, true); }},
               {"arrow_right", [](Painter& p) { chevron(p, false); }},
               {"lock", lock},
               {"facebook", facebook},
               {"instagram", instagram},
               {"youtube", youtube},
               {"linkedin", linkedin},
               {"sticker", sticker},
               {"print", print},
               {"camera", camera},
               {"check", check},
               {"share", share},
               {"download", download}};
  for (const auto& icon : icons)
    jobs.push_back(still(std::string("icons/") + icon.name + ".png", 256, 256, 1, icon.draw));
}

}  // namespace asset_gen::art
