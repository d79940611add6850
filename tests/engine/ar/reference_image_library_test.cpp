/*
 * Tests the library of reference pictures, which is filled one entry at a time or from a folder
 * and read back by index or name. Refused entries leave the count alone, put their reason in
 * error() and are logged. Loading a folder can partly succeed: good pictures stay in while the
 * call still returns false.
 */
#include "engine/ar/reference_image_library.h"

#include <fstream>

#include <gtest/gtest.h>

#include "ar_test_pictures.h"
#include "engine/ar/synthetic_pictures.h"
#include "engine/log/log_capture.h"

namespace {

using engine::ReferenceImage;
using engine::ReferenceImageLibrary;

// The seed and size are fixed, so entries differ only in name and width, and a refusal can come
// only from those two.
ReferenceImage picture(const std::string& name, float width = 0.4f) {
  return {name, width, engine::make_textured_picture(3, 40, 60)};
}

TEST(ReferenceImageLibrary, KeepsOrderAndAnswersByIndexAndName) {
  ReferenceImageLibrary lib;
  ASSERT_TRUE(lib.add(picture("5")));
  ASSERT_TRUE(lib.add(picture("xicara", 0.1f)));
  EXPECT_EQ(lib.count(), 2u);
  EXPECT_EQ(lib.name(0), "5");
  EXPECT_EQ(lib.name(1), "xicara");
  EXPECT_EQ(lib.index_of("xicara"), 1u);
  EXPECT_FALSE(lib.index_of("bule").has_value());
  // The height follows from the picture's shape: 0.4 m wide at 40 by 60 pixels gives 0.4 * 60 / 40
  // = 0.6 m.
  EXPECT_FLOAT_EQ(lib.image(0).physical_height(), 0.6f);
}

TEST(ReferenceImageLibrary, OutOfRangeIndexGivesBlankImageAndLogs) {
  ReferenceImageLibrary lib;
  engine::log::LogCapture log;
  EXPECT_EQ(lib.name(3), "");
  EXPECT_TRUE(log.contains("out of range"));
}

TEST(ReferenceImageLibrary, RefusesBadEntriesAndSaysWhy) {
  struct Case {
    const char* label;
    ReferenceImage image;
    const char* reason;
  };
  engine::CameraFrame short_buffer = engine::make_textured_picture(1, 20, 20);
  // Width and height still say 20 by 20, so the ten bytes left no longer fit them.
  short_buffer.pixels.resize(10);
  const Case cases[] = {
      {"duplicate", picture("1"), "duplicate name \"1\""},
      {"unnamed", picture(""), "no name"},
      {"zero width", picture("2", 0.0f), "implausible width"},
      {"negative width", picture("3", -1.0f), "implausible width"},
      {"broken buffer", {"4", 0.3f, short_buffer}, "does not match"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    ReferenceImageLibrary lib;
    ASSERT_TRUE(lib.add(picture("1")));
    // Capturing starts after the valid entry is in, so the one error counted belongs to the
    // refused entry.
    engine::log::LogCapture log;
    EXPECT_FALSE(lib.add(c.image));
    EXPECT_EQ(lib.count(), 1u);
    EXPECT_NE(lib.error().find(c.reason), std::string::npos) << lib.error();
    EXPECT_EQ(log.count(engine::log::Level::Error), 1);
  }
}

TEST(ReferenceImageLibrary, LoadsAFolderByFileStemsAndReportsDuplicatesAndBrokenFiles) {
  ar_test::TempFolder dir("library");
  const auto pic = engine::make_textured_picture(9, 64, 80);
  ar_test::write_png(pic, dir.path() / "1.png");
  ar_test::write_png(pic, dir.path() / "2.png");
  ar_test::write_png(pic, dir.path() / "1.jpg");  // same name as 1.png
  std::ofstream(dir.path() / "3.png") << "not a picture";
  std::ofstream(dir.path() / "notes.txt") << "ignored";

  ReferenceImageLibrary lib;
  engine::log::LogCapture log;
  // False reports the clash and the unreadable file, yet pictures 1 and 2 are kept. Both files
  // named 1 hold the same picture, so the width of 64 holds whichever of them got in.
  EXPECT_FALSE(lib.add_folder(dir.path().string(), 0.5f));
  ASSERT_EQ(lib.count(), 2u);
  EXPECT_EQ(lib.name(0), "1");
  EXPECT_EQ(lib.name(1), "2");
  EXPECT_EQ(lib.image(0).image.width, 64);
  EXPECT_NE(lib.error().find("duplicate name \"1\""), std::string::npos) << lib.error();
  EXPECT_NE(lib.error().find("cannot read picture"), std::string::npos) << lib.error();
  // A file that is not a picture by its extension is passed over without being reported as an
  // error.
  EXPECT_EQ(lib.error().find("notes"), std::string::npos);
}

TEST(ReferenceImageLibrary, MissingOrEmptyFolderIsAnError) {
  ar_test::TempFolder dir("empty");
  ReferenceImageLibrary lib;
  engine::log::LogCapture log;
  EXPECT_FALSE(lib.add_folder((dir.path() / "absent").string(), 0.5f));
  EXPECT_FALSE(lib.add_folder(dir.path().string(), 0.5f));
  // Read after both failed calls; the empty folder, unlike the absent one, is there but holds
  // nothing to load.
  EXPECT_NE(lib.error().find("no pictures"), std::string::npos);
  EXPECT_TRUE(lib.empty());
}

}  // namespace
