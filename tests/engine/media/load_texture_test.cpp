/*
 * Encodes small pictures in memory as PNG, JPEG or WebP, writes them to a temporary directory and
 * checks what load_texture makes of them. Lossless formats must come back byte for byte, JPEG only
 * nearly. Unusable files must give null and a logged error that names the file. Sprite::whole is
 * checked at the end on a texture built by hand.
 */
#include "engine/media/load_texture.h"

#include <gtest/gtest.h>
#include <png.h>
#include <turbojpeg.h>
#include <webp/encode.h>

#include <fstream>
#include <random>

#include <unistd.h>

#include "engine/log/log_capture.h"
#include "engine/media/sprite.h"
#include "tests/engine/media/webp_fixture.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// A 4x2 picture whose every pixel differs, so a flipped row or swapped channel shows.
Bytes pattern() {
  // Red and blue change by column, green and alpha by row: the first pixel is 0, 20, 200, 255 and
  // the last 120, 120, 110, 195.
  Bytes px;
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 4; ++x) {
      px.push_back(static_cast<std::uint8_t>(40 * x));
      px.push_back(static_cast<std::uint8_t>(100 * y + 20));
      px.push_back(static_cast<std::uint8_t>(200 - 30 * x));
      px.push_back(static_cast<std::uint8_t>(255 - 60 * y));
    }
  }
  return px;
}

Bytes encode_png(const Bytes& px, int w, int h) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(w);
  image.height = static_cast<png_uint_32>(h);
  image.format = PNG_FORMAT_RGBA;
  png_alloc_size_t size = 0;
  // With no buffer this call only reports the size needed. The second call writes the data and
  // sets size to the bytes used, to which the buffer is then cut.
  png_image_write_to_memory(&image, nullptr, &size, 0, px.data(), 0, nullptr);
  Bytes out(size);
  png_image_write_to_memory(&image, out.data(), &size, 0, px.data(), 0, nullptr);
  out.resize(size);
  return out;
}

Bytes encode_jpeg(int w, int h, std::uint8_t grey) {
  // The alpha byte gets the grey value too, but JPEG stores no alpha, so the 255 expected after
  // loading must come from the loader.
  Bytes px(static_cast<std::size_t>(w) * h * 4, grey);
  tjhandle handle = tjInitCompress();
  unsigned char* jpeg = nullptr;
  unsigned long size = 0;
  // A null buffer with size 0 makes the library allocate the output, which is why tjFree must
  // release it. The 0 after the width means tightly packed rows.
  tjCompress2(handle, px.data(), w, 0, h, TJPF_RGBA, &jpeg, &size, TJSAMP_444, 95, 0);
  Bytes out(jpeg, jpeg + size);
  tjFree(jpeg);
  tjDestroy(handle);
  return out;
}

Bytes encode_webp(const Bytes& px, int w, int h) {
  std::uint8_t* encoded = nullptr;
  // The lossless encoder may change the colour of fully transparent pixels. The pattern's lowest
  // alpha is 195, so its colours survive exactly.
  const std::size_t size = WebPEncodeLosslessRGBA(px.data(), w, h, w * 4, &encoded);
  Bytes out(encoded, encoded + size);
  WebPFree(encoded);
  return out;
}

class LoadTextureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // The test name and process id keep tests that run in parallel out of each other's directory,
    // which TearDown deletes whole.
    dir_ = std::filesystem::temp_directory_path() /
           (std::string("media_tex_") + info->name() + "_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  std::filesystem::path write(const std::string& name, const Bytes& bytes) {
    auto path = dir_ / name;
    // The temporary stream closes at the end of this statement, so the file is complete before its
    // path is returned.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    return path;
  }

  std::filesystem::path dir_;
};

TEST_F(LoadTextureTest, LosslessFormatsDecodeExactPixelsWhateverTheExtension) {
  const Bytes px = pattern();
  struct Case {
    const char* file;
    Bytes bytes;
  };
  // Extensions deliberately lie: the loader must go by content.
  const std::vector<Case> cases = {{"picture.png", encode_png(px, 4, 2)},
                                   {"picture_png.jpg", encode_png(px, 4, 2)},
                                   {"picture.webp", encode_webp(px, 4, 2)},
                                   {"picture_webp.png", encode_webp(px, 4, 2)}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    auto texture = engine::load_texture(write(c.file, c.bytes));
    ASSERT_NE(texture, nullptr);
    // The name is the file name without its extension: "picture_png.jpg" gives "picture_png".
    EXPECT_EQ(texture->name, std::filesystem::path(c.file).stem().string());
    EXPECT_EQ(texture->width, 4);
    EXPECT_EQ(texture->height, 2);
    EXPECT_EQ(texture->rgba, px);
  }
}

TEST_F(LoadTextureTest, JpegDecodesOpaqueNearItsColour) {
  auto texture = engine::load_texture(write("photo.webp", encode_jpeg(16, 8, 128)));
  ASSERT_NE(texture, nullptr);
  EXPECT_EQ(texture->width, 16);
  EXPECT_EQ(texture->height, 8);
  for (std::size_t i = 0; i < texture->rgba.size(); i += 4) {
    // Lossy compression may shift a value slightly, so 125 to 131 passes.
    EXPECT_NEAR(texture->rgba[i], 128, 3);
    EXPECT_EQ(texture->rgba[i + 3], 255);
  }
}

TEST_F(LoadTextureTest, AnimatedWebpGivesItsFirstFrame) {
  // The frames are red, then blue, so taking the second one would swap the values of bytes 0 and
  // 2.
  auto bytes = media_test::animated_webp(8, 8, {{{255, 0, 0, 255}, 100}, {{0, 0, 255, 255}, 100}});
  auto texture = engine::load_texture(write("anim.webp", bytes));
  ASSERT_NE(texture, nullptr);
  EXPECT_EQ(texture->rgba[0], 255);
  EXPECT_EQ(texture->rgba[2], 0);
}

TEST_F(LoadTextureTest, BadFilesGiveNullAndOneClearError) {
  const Bytes png = encode_png(pattern(), 4, 2);
  const Bytes webp = encode_webp(pattern(), 4, 2);
  // The fixed seed gives the same noise on every run.
  std::mt19937 rng(7);
  Bytes noise(256);
  for (auto& b : noise) b = static_cast<std::uint8_t>(rng());
  struct Case {
    const char* file;
    Bytes bytes;
  };
  // The cuts fall at different depths. Eight bytes are just the PNG signature, so the format is
  // recognisable but no picture follows; 20 bytes of WebP end after the RIFF and chunk headers;
  // half a PNG breaks off later.
  const std::vector<Case> cases = {
      {"empty.png", {}},
      {"noise.png", noise},
      {"text.png", Bytes{'h', 'e', 'l', 'l', 'o'}},
      {"png_header_only.png", Bytes(png.begin(), png.begin() + 8)},
      {"png_truncated.png", Bytes(png.begin(), png.begin() + static_cast<long>(png.size() / 2))},
      {"webp_truncated.webp", Bytes(webp.begin(), webp.begin() + 20)},
      {"jpeg_header_only.jpg", Bytes{0xFF, 0xD8, 0xFF, 0xE0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    // A fresh capture per file, so an error logged for an earlier case cannot satisfy the checks.
    engine::log::LogCapture capture;
    EXPECT_EQ(engine::load_texture(write(c.file, c.bytes)), nullptr);
    EXPECT_GE(capture.count(engine::log::Level::Error), 1);
    EXPECT_TRUE(capture.contains(c.file));
  }
  engine::log::LogCapture capture;
  EXPECT_EQ(engine::load_texture(dir_ / "missing.png"), nullptr);
  EXPECT_TRUE(capture.contains("missing.png"));
}

TEST(SpriteTest, WholeTextureWithLowerLeftPivotAtHundredPixelsPerUnit) {
  auto texture = std::make_shared<engine::Texture>();
  texture->width = 300;
  texture->height = 120;
  texture->rgba.resize(300 * 120 * 4);
  const auto sprite = engine::Sprite::whole(texture);
  EXPECT_EQ(sprite.texture, texture);
  EXPECT_EQ(sprite.rect, (engine::Sprite::Area{0, 0, 300, 120}));
  EXPECT_EQ(sprite.pivot, (engine::Sprite::Point{0, 0}));
  EXPECT_FLOAT_EQ(sprite.pixels_per_unit, 100.0f);

  // A null texture is allowed and gives an empty rect instead of a failure.
  const auto none = engine::Sprite::whole(nullptr);
  EXPECT_EQ(none.texture, nullptr);
  EXPECT_EQ(none.rect, (engine::Sprite::Area{}));
}

}  // namespace
