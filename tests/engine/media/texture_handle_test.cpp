/*
 * Checks when a TextureHandle decodes its picture, how often, and how long the pixels live. A
 * handle holds a decoded picture, or a decoder or file that the first get() turns into one; copies
 * share the outcome, even a failed one. Its truth value says whether a picture was asked for and
 * get() whether there is one, so a true handle can still give null.
 */
#include "engine/media/texture_handle.h"

#include <gtest/gtest.h>
#include <png.h>

#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/log/log_capture.h"

namespace engine {
namespace {

// A size of 0 by 0 gives a texture without pixels, which the tests use as the empty picture.
std::shared_ptr<Texture> picture(int w, int h) {
  auto t = std::make_shared<Texture>();
  t->width = w;
  t->height = h;
  t->rgba.assign(static_cast<std::size_t>(w) * h * 4, 200);
  return t;
}

TEST(TextureHandleTest, DeferredPictureIsDecodedOnceOnFirstUseAndSharedByCopies) {
  int decodes = 0;
  const auto made = picture(3, 2);
  TextureHandle handle = TextureHandle::deferred([&]() -> std::shared_ptr<const Texture> {
    ++decodes;
    return made;
  });
  // Copied before anything is decoded. Decoding through the copy must then show in the original,
  // which proves that they share state and not merely the decoder.
  const TextureHandle copy = handle;
  EXPECT_TRUE(handle);
  EXPECT_FALSE(copy.decoded());
  EXPECT_EQ(decodes, 0);

  EXPECT_EQ(copy.get(), made);
  EXPECT_EQ(handle.get(), made);
  EXPECT_TRUE(handle.decoded());
  EXPECT_EQ(decodes, 1);
}

TEST(TextureHandleTest, PicturesThatCannotBeHadGiveNoneAndAreTriedOnce) {
  struct Case {
    const char* name;
    std::shared_ptr<Texture> result;
  } cases[] = {{"decoder gives null", nullptr}, {"decoder gives an empty picture", picture(0, 0)}};
  for (const Case& c : cases) {
    int decodes = 0;
    const TextureHandle handle = TextureHandle::deferred([&]() -> std::shared_ptr<const Texture> {
      ++decodes;
      return c.result;
    });
    // A failed result is remembered, so asking again on later frames does not run the decoder
    // again.
    for (int frame = 0; frame < 3; ++frame) EXPECT_EQ(handle.get(), nullptr) << c.name;
    EXPECT_EQ(decodes, 1) << c.name;
    // Still a picture that was asked for: the image leaves its fill out rather than going flat.
    EXPECT_TRUE(handle) << c.name;
  }
}

TEST(TextureHandleTest, DecodedPicturesAndNoneConvertAsBefore) {
  const auto made = picture(2, 2);
  const TextureHandle decoded = made;
  EXPECT_TRUE(decoded);
  EXPECT_TRUE(decoded.decoded());
  EXPECT_EQ(decoded.get(), made);

  const TextureHandle none = nullptr;
  const TextureHandle from_null = std::shared_ptr<const Texture>();
  // Without a function there is nothing to decode, so this counts as no picture at all, unlike a
  // decoder that fails.
  const TextureHandle no_decoder = TextureHandle::deferred({});
  for (const TextureHandle* h : {&none, &from_null, &no_decoder}) {
    EXPECT_FALSE(*h);
    EXPECT_EQ(h->get(), nullptr);
  }
  // Made from a real pointer, the handle is true, but get() hides a picture without pixels, just
  // as for a deferred one.
  const TextureHandle empty = picture(0, 0);
  EXPECT_TRUE(empty);
  EXPECT_EQ(empty.get(), nullptr);
}

TEST(TextureHandleTest, PixelsGoWithTheLastCopy) {
  std::weak_ptr<const Texture> pixels;
  {
    // The decoder keeps no reference to what it returns, so the two handles alone hold the pixels.
    TextureHandle handle =
        TextureHandle::deferred([]() -> std::shared_ptr<const Texture> { return picture(4, 4); });
    TextureHandle copy = handle;
    // A weak pointer watches the pixels without keeping them alive.
    pixels = handle.get();
    // Dropping one handle must leave the pixels to the copy; they go when the copy leaves this
    // block.
    handle = nullptr;
    EXPECT_FALSE(pixels.expired());
  }
  EXPECT_TRUE(pixels.expired());
}

class TextureHandleFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // Test name and process id give a directory of its own to each test, also when several
    // processes run at once.
    dir_ = std::filesystem::temp_directory_path() /
           (std::string("media_handle_") + info->name() + "_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  std::filesystem::path dir_;
};

TEST_F(TextureHandleFileTest, FileIsReadOnlyWhenThePictureIsFirstUsed) {
  const auto file = dir_ / "later.png";
  const TextureHandle handle = TextureHandle::from_file(file);
  // Written after the handle: a handle that decoded when made would have failed.
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = 5;
  image.height = 3;
  image.format = PNG_FORMAT_RGBA;
  std::vector<std::uint8_t> px(5 * 3 * 4, 90);
  // Asserted, because without the file the checks below would fail for the wrong reason.
  ASSERT_TRUE(png_image_write_to_file(&image, file.c_str(), 0, px.data(), 0, nullptr));

  const auto& texture = handle.get();
  ASSERT_NE(texture, nullptr);
  EXPECT_EQ(texture->width, 5);
  EXPECT_EQ(texture->height, 3);
  EXPECT_EQ(texture->rgba[0], 90);
}

TEST_F(TextureHandleFileTest, MissingOrBrokenFileGivesNoneWithAnErrorNamingIt) {
  // The temporary stream closes at the semicolon, so the text is on disk before the handle reads
  // it.
  std::ofstream(dir_ / "broken.png") << "not a picture";
  for (const char* name : {"missing.png", "broken.png"}) {
    log::LogCapture log;
    const TextureHandle handle = TextureHandle::from_file(dir_ / name);
    // A missing file goes unnoticed when the handle is made; the error comes with the first get(),
    // so that is where callers learn of it.
    EXPECT_EQ(log.count(log::Level::Error), 0) << "nothing is read before first use";
    EXPECT_EQ(handle.get(), nullptr) << name;
    EXPECT_TRUE(log.contains(name)) << name;
  }
}

}  // namespace
}  // namespace engine
