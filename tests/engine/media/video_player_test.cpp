#include "engine/media/video_player.h"

#include <gtest/gtest.h>

#include <array>

#include "tests/engine/media/webp_fixture.h"

namespace {

using media_test::Rgba;

// A binary-exact step keeps frame boundaries away from rounding.
constexpr double kStep = 1.0 / 64.0;

std::shared_ptr<engine::VideoClip> clip_red_green_blue() {
  // 100, 200 and 300 ms: 0.6 s per loop.
  return engine::VideoClip::from_memory(
      media_test::animated_webp(
          32, 32, {{{255, 0, 0, 255}, 100}, {{0, 255, 0, 255}, 200}, {{0, 0, 255, 255}, 300}}),
      "rgb");
}

struct Shown {
  int frame;
  int step;
};

class VideoPlayerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    target_ = std::make_shared<engine::RenderTexture>(100, 100, 100);
    player_.set_clip(clip_red_green_blue());
    player_.set_target(target_);
    player_.set_frame_ready([this](engine::VideoPlayer&, int frame) {
      shown_.push_back({frame, step_});
    });
    player_.set_loop_point_reached([this](engine::VideoPlayer&) { ++loops_; });
  }

  void run(int steps) {
    for (int i = 0; i < steps; ++i) {
      ++step_;
      player_.advance(kStep);
    }
  }

  std::uint8_t target_channel(int c) const { return target_->rgba()[50 * 100 * 4 + 50 * 4 + c]; }

  engine::VideoPlayer player_;
  std::shared_ptr<engine::RenderTexture> target_;
  std::vector<Shown> shown_;
  int step_ = 0;
  int loops_ = 0;
};

TEST_F(VideoPlayerTest, LaterLapsShowTheKeptFramesWithoutDecodingAgain) {
  auto clip = player_.clip();
  player_.set_looping(true);
  player_.play();
  run(39);  // one whole lap: each frame decoded once
  const int decoded = clip->decoded_frames();
  EXPECT_EQ(decoded, 3);
  std::vector<std::array<std::uint8_t, 3>> seen;
  for (int lap_step = 0; lap_step < 39; ++lap_step) {
    run(1);
    seen.push_back({target_channel(0), target_channel(1), target_channel(2)});
  }
  EXPECT_EQ(clip->decoded_frames(), decoded);
  EXPECT_EQ(seen[1], (std::array<std::uint8_t, 3>{255, 0, 0}));
  EXPECT_EQ(seen[10], (std::array<std::uint8_t, 3>{0, 255, 0}));
  EXPECT_EQ(seen[30], (std::array<std::uint8_t, 3>{0, 0, 255}));
  // A new target of another size is drawn afresh, not from frames kept at the old size.
  auto small = std::make_shared<engine::RenderTexture>(10, 10);
  player_.set_target(small);
  run(39);
  EXPECT_EQ(small->rgba()[5 * 10 * 4 + 5 * 4 + 3], 255);
}

TEST_F(VideoPlayerTest, LoopingPlaysFramesInOrderAtTheirTimes) {
  player_.set_looping(true);
  player_.play();
  EXPECT_TRUE(player_.is_playing());
  run(90);  // 1.41 s: more than two loops
  // Frame changes land on the first step at or past each frame's start: 0.1 s is reached at
  // step 7 (0.109 s), 0.3 s at step 20, the loop at step 39 (0.609 s), and so on.
  const std::vector<std::pair<int, int>> expected = {{0, 0},  {1, 7},  {2, 20}, {0, 39},
                                                     {1, 45}, {2, 58}, {0, 77}, {1, 84}};
  ASSERT_EQ(shown_.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(shown_[i].frame, expected[i].first) << i;
    EXPECT_EQ(shown_[i].step, expected[i].second) << i;
  }
  EXPECT_EQ(loops_, 2);
  EXPECT_TRUE(player_.is_playing());
  EXPECT_EQ(target_channel(1), 255);  // green frame on screen, scaled to 100 x 100
}

TEST_F(VideoPlayerTest, WithoutLoopItStopsOnTheLastFrame) {
  player_.play();
  run(64);
  EXPECT_FALSE(player_.is_playing());
  EXPECT_EQ(player_.frame(), 2);
  EXPECT_EQ(loops_, 1);
  EXPECT_EQ(target_channel(2), 255);
  const auto count = shown_.size();
  run(30);
  EXPECT_EQ(shown_.size(), count);
}

TEST_F(VideoPlayerTest, StopRewindsAndPlayStartsOver) {
  player_.set_looping(true);
  player_.play();
  run(20);
  player_.stop();
  EXPECT_FALSE(player_.is_playing());
  EXPECT_DOUBLE_EQ(player_.time(), 0.0);
  run(10);
  EXPECT_EQ(shown_.back().frame, 2);  // nothing new while stopped
  player_.play();
  EXPECT_EQ(shown_.back().frame, 0);
}

TEST_F(VideoPlayerTest, CallbacksMayStopThePlayerOrBeEmpty) {
  player_.set_looping(true);
  player_.set_frame_ready([](engine::VideoPlayer& p, int frame) {
    if (frame == 1) p.stop();
  });
  player_.play();
  run(30);
  EXPECT_FALSE(player_.is_playing());

  engine::VideoPlayer bare;
  bare.set_clip(clip_red_green_blue());
  bare.play();
  bare.advance(1.0);  // no target, no callbacks: nothing to call, nothing breaks
  EXPECT_EQ(bare.frame(), 2);
}

TEST_F(VideoPlayerTest, EmptyOrMissingClipNeverPlays) {
  engine::VideoPlayer player;
  player.play();
  EXPECT_FALSE(player.is_playing());
  player.set_clip(engine::VideoClip::from_memory({}, "broken"));
  player.play();
  player.advance(kStep);
  EXPECT_FALSE(player.is_playing());
  EXPECT_EQ(player.frame(), -1);
}

}  // namespace
