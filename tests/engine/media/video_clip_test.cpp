/*
 * Checks how a clip is opened from WebP bytes, how a time is mapped to a frame, how frames are
 * decoded through a small cache and what comes back when the data is bad. The clips are built in
 * memory from solid colours, so the first pixel of a decoded frame is enough to tell which frame
 * it is. Decode counts are compared within one clip, so the order of the frame() calls matters in
 * those tests.
 */
#include "engine/media/video_clip.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/log/log_capture.h"
#include "tests/engine/media/webp_fixture.h"

namespace {

using media_test::Rgba;

const Rgba kRed{255, 0, 0, 255};
const Rgba kGreen{0, 255, 0, 255};
const Rgba kBlue{0, 0, 255, 255};
const Rgba kWhite{255, 255, 255, 255};

// Frames of 100, 200 and 300 ms: the clip lasts 0.6 s.
std::vector<std::uint8_t> three_frames() {
  return media_test::animated_webp(16, 8, {{kRed, 100}, {kGreen, 200}, {kBlue, 300}});
}

// The pointer is dereferenced unchecked, so the tests assert that the frame is not null before
// they come here.
Rgba first_pixel(const engine::VideoClip::Frame& frame) {
  return {(*frame)[0], (*frame)[1], (*frame)[2], (*frame)[3]};
}

bool same(Rgba a, Rgba b) {
  return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

TEST(VideoClipTest, ReadsSizeLoopAndFrameTimings) {
  auto clip = engine::VideoClip::from_memory(three_frames(), "sticker");
  ASSERT_FALSE(clip->empty());
  EXPECT_EQ(clip->name(), "sticker");
  EXPECT_EQ(clip->width(), 16);
  EXPECT_EQ(clip->height(), 8);
  EXPECT_EQ(clip->frame_count(), 3);
  EXPECT_EQ(clip->loop_count(), 0);
  EXPECT_DOUBLE_EQ(clip->frame_duration(1), 0.2);
  EXPECT_DOUBLE_EQ(clip->frame_start(2), 0.3);
  EXPECT_DOUBLE_EQ(clip->length(), 0.6);
  // Index 3 is one past the last frame; an index out of range must give zero, not read past the
  // list.
  EXPECT_DOUBLE_EQ(clip->frame_duration(3), 0.0);
}

TEST(VideoClipTest, FrameAtFollowsDisplayTimesAcrossTheLoop) {
  auto clip = engine::VideoClip::from_memory(three_frames(), "sticker");
  struct Case {
    double seconds;
    bool loop;
    int frame;
  };
  // With looping, time wraps at 0.6 s: 0.75 becomes 0.15 (frame 1), 1.25 becomes 0.05 (frame 0)
  // and 1.5 becomes 0.3 (frame 2). A frame's start belongs to that frame, so 0.1 is already frame
  // 1. Without looping, times from 0.6 on hold the last frame, and negative times give frame 0.
  const Case cases[] = {
      {-1.0, true, 0}, {0.0, true, 0},   {0.099, true, 0}, {0.1, true, 1},   {0.299, true, 1},
      {0.3, true, 2},  {0.599, true, 2}, {0.6, true, 0},   {0.75, true, 1},  {1.25, true, 0},
      {1.5, true, 2},  {0.6, false, 2},  {5.0, false, 2},  {0.75, false, 2},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(clip->frame_at(c.seconds, c.loop), c.frame) << c.seconds << " loop " << c.loop;
  }
}

TEST(VideoClipTest, DecodesFramesInOrderOnDemandWithinTheCache) {
  // The cache limit of 2 is below the 3 frames, so going round the clip has to evict frames and
  // decode them again.
  auto clip = engine::VideoClip::from_memory(three_frames(), "sticker", 2);
  // Only the first frame is decoded at load time, to validate the file.
  EXPECT_EQ(clip->decoded_frames(), 1);
  const Rgba expected[] = {kRed, kGreen, kBlue, kRed, kGreen, kBlue};
  for (int round = 0; round < 6; ++round) {
    auto frame = clip->frame(round % 3);
    ASSERT_NE(frame, nullptr);
    ASSERT_EQ(frame->size(), 16u * 8u * 4u);
    EXPECT_TRUE(same(first_pixel(frame), expected[round])) << "step " << round;
    EXPECT_LE(clip->cached_frames(), 2u);
  }
  // A cached frame comes back without decoding again.
  const int decoded = clip->decoded_frames();
  // Frame 2 was the last one the loop asked for, so it must still be cached.
  clip->frame(2);
  EXPECT_EQ(clip->decoded_frames(), decoded);
  EXPECT_EQ(clip->frame(3), nullptr);
  EXPECT_EQ(clip->frame(-1), nullptr);
}

TEST(VideoClipTest, OneFrameFilesPlayAsOneFrameClips) {
  struct Case {
    const char* name;
    std::vector<std::uint8_t> bytes;
  };
  const Case cases[] = {{"still", media_test::still_webp(4, 4, kWhite)},
                        {"one_frame_animation", media_test::animated_webp(4, 4, {{kWhite, 250}})}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto clip = engine::VideoClip::from_memory(c.bytes, c.name);
    ASSERT_EQ(clip->frame_count(), 1);
    // A still image carries no duration of its own, yet the clip must have a positive length so
    // that a looped time such as 10.0 still maps to frame 0.
    EXPECT_GT(clip->length(), 0.0);
    EXPECT_EQ(clip->frame_at(10.0, true), 0);
    ASSERT_NE(clip->frame(0), nullptr);
    EXPECT_TRUE(same(first_pixel(clip->frame(0)), kWhite));
  }
}

TEST(VideoClipTest, BrokenOrTruncatedFilesGiveAnEmptyClipAndAnError) {
  const auto good = three_frames();
  struct Case {
    const char* name;
    std::vector<std::uint8_t> bytes;
  };
  // The cuts fall at different depths: after the 12-byte RIFF header, inside the first frame, and
  // 5 bytes before the end, where the earlier frames are whole but the file is still refused.
  const std::vector<Case> cases = {
      {"empty", {}},
      {"riff_header_only", std::vector<std::uint8_t>(good.begin(), good.begin() + 12)},
      {"cut_in_first_frame", std::vector<std::uint8_t>(good.begin(), good.begin() + 60)},
      {"cut_in_last_frame", std::vector<std::uint8_t>(good.begin(), good.end() - 5)},
      {"not_webp", std::vector<std::uint8_t>(100, 0x42)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new capture for each case, opened before the clip is made, lets the count below mean one
    // error for this case alone, even after the later calls on the empty clip.
    engine::log::LogCapture capture;
    auto clip = engine::VideoClip::from_memory(c.bytes, c.name);
    ASSERT_NE(clip, nullptr);
    EXPECT_TRUE(clip->empty());
    EXPECT_EQ(clip->frame_count(), 0);
    EXPECT_EQ(clip->frame_at(0.5, true), -1);
    EXPECT_EQ(clip->frame(0), nullptr);
    EXPECT_EQ(capture.count(engine::log::Level::Error), 1);
    EXPECT_TRUE(capture.contains(c.name));
  }
  engine::log::LogCapture missing;
  EXPECT_TRUE(engine::VideoClip::load("/nonexistent/dir/clip.webp")->empty());
  EXPECT_TRUE(missing.contains("clip.webp"));
}

TEST(VideoClipTest, DamagedLaterFrameIsReportedOnceAndEarlierFramesStillPlay) {
  auto bytes = media_test::animated_webp(
      64, 64, {{kRed, 100, true}, {kGreen, 100, true}, {kBlue, 100, true}});
  // Spoil the entropy-code header of the last frame's lossless bitstream, just past its
  // (intact) size header, so the container and the frame list stay valid.
  const std::string fourcc = "VP8L";
  auto last = std::find_end(bytes.begin(), bytes.end(), fourcc.begin(), fourcc.end());
  ASSERT_NE(last, bytes.end());
  // The last VP8L tag belongs to the last frame; 8 skips the tag and the 4-byte chunk size that
  // follows it.
  const auto payload = static_cast<std::size_t>(last - bytes.begin()) + 8;
  // The first 5 payload bytes, a signature byte and 4 bytes of size fields, stay as they are. The
  // noise in the frames keeps the chunk long enough for the 35 bytes overwritten here.
  for (std::size_t i = payload + 5; i < payload + 40; ++i) bytes[i] = 0xFF;
  engine::log::LogCapture capture;
  auto clip = engine::VideoClip::from_memory(bytes, "damaged");
  ASSERT_EQ(clip->frame_count(), 3);
  EXPECT_NE(clip->frame(0), nullptr);
  EXPECT_NE(clip->frame(1), nullptr);
  EXPECT_EQ(clip->frame(2), nullptr);
  // Asking again must fail again without a second log line, which the count of 1 below checks.
  EXPECT_EQ(clip->frame(2), nullptr);
  EXPECT_EQ(capture.count("cannot be decoded"), 1);
  // The decoder recovers for frames before the damage.
  EXPECT_NE(clip->frame(1), nullptr);
}

}  // namespace
