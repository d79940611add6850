/*
 * Draws the round badge logo and the separate wordmark, and queues both as still jobs. The badge
 * is layered from back to front on a 1024 square: shadow, disc, rings, stars, glow, then the route
 * with the pin and cup over it.
 */
#include <cmath>

#include "tools/asset_gen/art/families.h"
#include "tools/asset_gen/art/motifs.h"
#include "tools/asset_gen/art/palette.h"

namespace asset_gen::art {
namespace {

void draw_logo(Painter& p) {
  const Vec2 c{512, 512};
  Path badge;
  badge.add_circle(c, 470);
  p.shadow(badge, Rgba{0, 0, 0, 0.45f}, 22, {0, 14});
  // The gradient runs from 42 to 982, exactly the disc's height of 512 plus and minus 470.
  p.fill(badge,
         Paint::linear({0, 42}, {0, 982}, {{0, palette::kNightBottom}, {1, palette::kNightTop}}));
  Path ring;
  ring.add_circle(c, 446);
  p.stroke(ring, 22, palette::kCopper);
  Path inner_ring;
  inner_ring.add_circle(c, 414);
  p.stroke(inner_ring.dashed(10, 18), 5, palette::kCopper.with_alpha(0.6f));
  motifs::stars(p, 1024, 1024, 0, 1);
  p.save();
  // The glow reaches down to y = 1020, past the disc's edge at 982, so it is clipped. The restore
  // lifts the clip for the motifs that follow.
  p.clip(badge);
  Path glow;
  glow.add_circle({512, 640}, 380);
  p.fill(glow, Paint::radial(
                   {512, 660}, 380,
                   {{0, palette::kCopper.with_alpha(0.35f)}, {1, palette::kCopper.with_alpha(0)}}));
  p.restore();
  // The route leaves the cup as steam and ends at a pin: a coffee that takes you somewhere.
  motifs::route(p, {{470, 540}, {430, 450}, {520, 380}, {610, 330}, {600, 250}}, 20,
                palette::kSurface.with_alpha(0.9f));
  // Pin and cup come after the route so that they lie over its two ends.
  motifs::pin(p, {640, 262}, 200, palette::kCopper, palette::kSurface);
  motifs::CupStyle style;
  style.heart = true;
  motifs::cup(p, {490, 590}, 360, style);
  motifs::sparkle(p, {300, 330}, 30, palette::kWarning);
  motifs::sparkle(p, {760, 480}, 20, palette::kSurface);
  motifs::sparkle(p, {330, 760}, 16, palette::kSurface.with_alpha(0.8f));
}

}  // namespace

void add_logo(std::vector<AssetJob>& jobs) {
  jobs.push_back(still("images/logo.png", 1024, 1024, 3, draw_logo));
  jobs.push_back(still("images/logo_wordmark.png", 1000, 220, 1, [](Painter& p) {
    const char* name = "Rota do Café";
    // The size is fitted to 960, which leaves 20 units free on either side of the 1000-wide
    // canvas.
    const float size = p.fit_text(name, 960, 200);
    p.text(name, {500, 110}, size, palette::kWhite);
  }));
}

}  // namespace asset_gen::art
