/*
 * Exercises the camera sources through the `CameraSource` interface they share. A source that
 * cannot open must say so through `ok()` and `error()` and leave the caller's frame empty, while
 * the folder and video sources hand out frames until `read()` returns false. The tests write their
 * own pictures and clip into temporary folders, so the frame order, sizes, timestamps and
 * intrinsics to expect are known in advance.
 */
#include <fstream>

#include <gtest/gtest.h>

#include "ar_test_pictures.h"
#include "engine/ar/frame_folder_source.h"
#include "engine/ar/synthetic_pictures.h"
#include "engine/ar/video_file_source.h"
#include "engine/ar/virtual_camera_source.h"
#include "engine/ar/webcam_source.h"
#include "engine/log/log_capture.h"

namespace {

TEST(CameraSources, MissingSourcesSayWhyAndDeliverNothing) {
  ar_test::TempFolder dir("sources");
  std::ofstream(dir.path() / "broken.mp4") << "not a video";
  // The capture has to exist before the sources are constructed, or errors logged while opening
  // them would be missed.
  engine::log::LogCapture log;
  engine::WebcamSource webcam(97);
  engine::VideoFileSource no_file((dir.path() / "absent.mp4").string());
  engine::VideoFileSource bad_file((dir.path() / "broken.mp4").string());
  engine::FrameFolderSource no_folder((dir.path() / "absent").string());
  // This folder does hold broken.mp4, so "empty" means that nothing in it counts as a picture.
  engine::FrameFolderSource empty_folder(dir.path().string());
  struct Case {
    const char* label;
    engine::CameraSource& source;
    const char* says;
  };
  Case cases[] = {{"webcam", webcam, "no camera at /dev/video97"},
                  {"missing video", no_file, "no video file"},
                  {"broken video", bad_file, "cannot decode"},
                  {"missing folder", no_folder, "cannot list"},
                  {"empty folder", empty_folder, "no picture files"}};
  for (Case& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_FALSE(c.source.ok());
    EXPECT_NE(c.source.error().find(c.says), std::string::npos) << c.source.error();
    engine::CameraFrame frame;
    EXPECT_FALSE(c.source.read(frame));
    EXPECT_TRUE(frame.empty());
    EXPECT_TRUE(c.source.intrinsics().valid());
  }
  // Counted after the reads, so opening and reading together come to five errors for five sources.
  EXPECT_EQ(log.count(engine::log::Level::Error), 5);
}

TEST(CameraSources, FrameFolderReadsPicturesInNameOrderAndPassesOverBrokenOnes) {
  ar_test::TempFolder dir("frames");
  // b.png is written before a.png, so order of creation would give the wrong result; the differing
  // widths tell which picture was read.
  ar_test::write_png(engine::make_textured_picture(1, 64, 48), dir.path() / "b.png");
  ar_test::write_png(engine::make_textured_picture(2, 32, 24), dir.path() / "a.png");
  std::ofstream(dir.path() / "c.png") << "junk";
  ar_test::write_png(engine::make_textured_picture(3, 16, 12), dir.path() / "d.jpg");
  engine::FrameFolderSource source(dir.path().string(), 10.0);
  ASSERT_TRUE(source.ok());
  EXPECT_EQ(source.frame_count(), 4u);
  engine::log::LogCapture log;
  engine::CameraFrame frame;
  std::vector<int> widths;
  std::vector<double> times;
  while (source.read(frame)) {
    widths.push_back(frame.width);
    times.push_back(frame.timestamp);
  }
  EXPECT_EQ(widths, (std::vector<int>{32, 64, 16}));
  // The unreadable c.png keeps its time slot: d.jpg is number 3 at 10 frames a second, hence 0.3
  // and not 0.2. The comparison is exact, and adding 0.1 three times would give a double slightly
  // above 0.3.
  EXPECT_EQ(times, (std::vector<double>{0.0, 0.1, 0.3}));
  EXPECT_TRUE(log.contains("c.png"));
  // The principal point follows the last picture delivered, 16 pixels wide, so it is 16 / 2 = 8.
  EXPECT_EQ(source.intrinsics().cx, 8.0f);
}

TEST(CameraSources, VideoFileDeliversItsFramesInOrder) {
  ar_test::TempFolder dir("video");
  const auto path = dir.path() / "clip.avi";
  if (!ar_test::write_video(
          {engine::make_textured_picture(1, 64, 48), engine::make_textured_picture(2, 64, 48),
           engine::make_textured_picture(3, 64, 48)},
          path, 10.0)) {
    GTEST_SKIP() << "no video encoder in this OpenCV build";
  }
  engine::VideoFileSource source(path.string());
  ASSERT_TRUE(source.ok()) << source.error();
  engine::CameraFrame frame;
  std::vector<double> times;
  while (source.read(frame)) {
    EXPECT_EQ(frame.width, 64);
    EXPECT_EQ(frame.format, engine::PixelFormat::Bgr8);
    times.push_back(frame.timestamp);
  }
  EXPECT_EQ(times, (std::vector<double>{0.0, 0.1, 0.2}));
  EXPECT_EQ(source.intrinsics().cx, 32.0f);
}

TEST(CameraSources, VirtualCameraSourceDrawsOnASteadyClock) {
  engine::VirtualCamera camera(ar_test::poster_library(1));
  engine::VirtualCameraSource source(camera, 20.0);
  engine::CameraFrame frame;
  ASSERT_TRUE(source.read(frame));
  ASSERT_TRUE(source.read(frame));
  // The second frame comes one period after the first: 1 / 20 = 0.05 s.
  EXPECT_DOUBLE_EQ(frame.timestamp, 0.05);
  EXPECT_EQ(frame.width, 640);
  EXPECT_TRUE(source.ok());
  EXPECT_FLOAT_EQ(source.intrinsics().fx, camera.intrinsics().fx);
}

}  // namespace
