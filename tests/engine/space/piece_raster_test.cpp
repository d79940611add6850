// The fast piece path (8-bit bilinear weights, transparent texels skipped, an opaque untextured
// piece filled from one colour per caption level) against the float reference: the same frame
// within 2 levels per channel, whatever the pose.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/space/piece_raster.h"

namespace engine {
namespace {

constexpr int kW = 320;
constexpr int kH = 480;

// Gradients with a transparent hole and a half-transparent band, so that every branch shows.
std::shared_ptr<Texture> picture() {
  auto t = std::make_shared<Texture>();
  t->width = 48;
  t->height = 32;
  for (int y = 0; y < t->height; ++y)
    for (int x = 0; x < t->width; ++x) {
      const bool hole = x > 30 && x < 40 && y > 8 && y < 20;
      const std::uint8_t a = hole ? 0 : (y > 24 ? 120 : 255);
      for (std::uint8_t v : {static_cast<std::uint8_t>(x * 5), static_cast<std::uint8_t>(y * 7),
                             static_cast<std::uint8_t>((x * y) & 255), a})
        t->rgba.push_back(v);
    }
  return t;
}

CoverageMask caption() {
  CoverageMask m;
  m.width = 24;
  m.height = 8;
  for (int y = 0; y < m.height; ++y)
    for (int x = 0; x < m.width; ++x)
      m.alpha.push_back(static_cast<std::uint8_t>((x / 3 + y) % 2 ? 255 : (x * 11) & 255));
  return m;
}

// A 0.2 x 0.12 m card centred at `at`, turned about y, then tilted about x (degrees).
std::array<Vec3, 4> card(Vec3 at, float turn, float tilt, float size = 1) {
  const float ct = std::cos(turn * 0.01745329f), st = std::sin(turn * 0.01745329f);
  const float cx = std::cos(tilt * 0.01745329f), sx = std::sin(tilt * 0.01745329f);
  std::array<Vec3, 4> out{};
  const float hw = 0.1f * size, hh = 0.06f * size;
  const Vec3 local[4] = {{-hw, -hh, 0}, {hw, -hh, 0}, {hw, hh, 0}, {-hw, hh, 0}};
  for (std::size_t i = 0; i < 4; ++i) {
    const Vec3 p = local[i];
    const Vec3 turned{p.x * ct + p.z * st, p.y, -p.x * st + p.z * ct};
    const Vec3 tilted{turned.x, turned.y * cx - turned.z * sx, turned.y * sx + turned.z * cx};
    out[i] = at + tilted;
  }
  return out;
}

struct Pose {
  const char* name;
  Vec3 at;
  float turn, tilt, size, alpha, glow;
  bool plain = false;  // untextured and opaque, as a word plank
  bool bare = false;   // without a caption, as a copper bar
};

TEST(PieceRaster, FastPathMatchesTheFloatReference) {
  const CameraModel camera = CameraModel::for_frame(CameraIntrinsics::for_frame(kW, kH), kW, kH);
  const CoverageMask mask = caption();
  const std::shared_ptr<Texture> texture = picture();
  const Pose poses[] = {
      {"facing", {0, 0, 0.5f}, 0, 0, 1, 1, 0},
      {"tilted", {0.02f, 0.03f, 0.5f}, 0, 55, 1, 1, 0.6f},
      {"turned", {-0.03f, 0, 0.45f}, 62, 10, 1, 0.7f, 0.3f},
      {"small", {0.05f, -0.1f, 1.2f}, 20, -30, 0.15f, 1, 1},
      {"off-screen", {0.2f, 0.25f, 0.4f}, -35, 25, 1.4f, 1, 0.5f},
      {"plain", {0.01f, 0.02f, 0.5f}, 15, 20, 1, 1, 0, true},
      {"plain glowing", {-0.02f, 0, 0.6f}, -25, 40, 1, 1, 0.8f, true},
      {"plain fading", {0, 0.01f, 0.5f}, 5, 0, 1, 0.6f, 0, true},
      {"plain bare", {0.01f, -0.02f, 0.55f}, -8, 15, 0.5f, 1, 0, true, true},
  };
  for (const Pose& pose : poses) {
    Material mat;
    if (pose.plain) {
      mat.SetColor(Material::kColor, {1.0f, 0.97f, 0.93f, 1});
    } else {
      mat.texture = texture;
      mat.SetColor(Material::kColor, {0.9f, 0.8f, 1.0f, 0.95f});
    }
    mat.glow = pose.glow;
    PieceDraw piece;
    piece.corners = card(pose.at, pose.turn, pose.tilt, pose.size);
    piece.material = &mat;
    piece.caption = pose.bare ? nullptr : &mask;
    piece.caption_box = {0.1f, 0.6f, 0.9f, 0.95f};
    piece.caption_color = {0.1f, 0.2f, 0.6f, 1};
    piece.alpha = pose.alpha;
    // A patterned background, so that blending against it shows.
    std::vector<std::uint8_t> base(static_cast<std::size_t>(kW) * kH * 4);
    for (std::size_t i = 0; i < base.size(); ++i)
      base[i] = static_cast<std::uint8_t>((i * 37 / 4) & 255);
    std::vector<std::uint8_t> fast = base, reference = base;
    const FrameOnSurface frame;
    draw_piece({fast.data(), kW, kH, kW * 4}, {0, 0, kW, kH}, camera, frame, piece);
    draw_piece_reference({reference.data(), kW, kH, kW * 4}, {0, 0, kW, kH}, camera, frame, piece);
    int worst = 0;
    std::size_t drawn = 0;
    for (std::size_t i = 0; i < base.size(); ++i) {
      worst = std::max(worst, std::abs(fast[i] - reference[i]));
      drawn += reference[i] != base[i];
    }
    EXPECT_LE(worst, 2) << pose.name;
    EXPECT_GT(drawn, 100u) << pose.name << ": the pose shows nothing to compare";
  }
}

}  // namespace
}  // namespace engine
