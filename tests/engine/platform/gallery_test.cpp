/*
 * Checks that Gallery encodes a texture into an album folder and reports the outcome through a
 * callback that runs only inside poll(). The fixture's save() wraps that sequence: request,
 * wait_idle(), then poll(). Further tests cover failed saves, the cleaning of album and file
 * names, and how PicturesFolder chooses its folder from the configured path, the environment or
 * xdg-user-dir. Those last ones change environment variables of the whole process and restore them
 * at the end.
 */
#include "engine/platform/gallery.h"

#include <gtest/gtest.h>
#include <turbojpeg.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <thread>

#include "engine/log/log_capture.h"
#include "engine/platform/pictures_folder.h"
#include "tests/engine/platform/temp_dir.h"

namespace engine {
namespace {

// Builds an opaque RGBA picture, four bytes per pixel. Red follows the byte offset modulo 251, so
// it runs 0, 4, 8 up to 248 and then goes on from 1, which gives the encoder some variation
// instead of one flat colour. The width is widened to size_t before multiplying, so the byte count
// is not computed in int.
std::shared_ptr<const Texture> picture(int w, int h, std::string name = "print_05") {
  auto t = std::make_shared<Texture>();
  t->name = std::move(name);
  t->width = w;
  t->height = h;
  t->rgba.resize(static_cast<std::size_t>(w) * h * 4);
  for (std::size_t i = 0; i < t->rgba.size(); i += 4) {
    t->rgba[i] = static_cast<std::uint8_t>(i % 251);
    t->rgba[i + 1] = 90;
    t->rgba[i + 2] = 200;
    t->rgba[i + 3] = 255;
  }
  return t;
}

struct Report {
  int calls = 0;
  bool success = false;
  std::string path;
  std::thread::id thread;
};

class GalleryTest : public ::testing::Test {
 protected:
  // Saves and hands the report back the way the frame loop does: poll on this thread.
  Report save(std::shared_ptr<const Texture> texture, std::string album, std::string name) {
    // Shared with the callback, so the report stays alive for as long as the gallery holds the
    // callback, even past the return of this function.
    auto report = std::make_shared<Report>();
    gallery.save(std::move(texture), std::move(album), std::move(name),
                 [report](bool ok, const std::string& path) {
                   ++report->calls;
                   report->success = ok;
                   report->path = path;
                   report->thread = std::this_thread::get_id();
                 });
    EXPECT_EQ(report->calls, 0) << "reported before the frame loop polled";
    // Waiting comes first so that the result is ready when poll() looks for it; polling earlier
    // could find nothing to deliver.
    gallery.wait_idle();
    gallery.poll();
    gallery.poll();  // a second poll must not report again
    return *report;
  }

  // Declaration order matters here: pictures is built from dir and gallery from pictures.
  // Destruction runs in reverse, so the gallery ends before the folder objects it was built from.
  testing_support::TempDir dir;
  PicturesFolder pictures{dir / "Pictures"};
  Gallery gallery{pictures};
  log::LogCapture logs;
};

TEST_F(GalleryTest, SavesAJpegThatDecodesAtThePicturesSizeAndReportsOnceOnThisThread) {
  const Report r = save(picture(108, 192), "Morvain Wallpapers", "print_05.jpg");
  EXPECT_EQ(r.calls, 1);
  ASSERT_TRUE(r.success);
  EXPECT_EQ(r.thread, std::this_thread::get_id());
  EXPECT_EQ(r.path, (dir / "Pictures" / "Morvain Wallpapers" / "print_05.jpg").string());
  std::ifstream in(r.path, std::ios::binary);
  // The empty braces stand for the end-of-stream iterator, so the whole file is read.
  std::vector<unsigned char> bytes(std::istreambuf_iterator<char>(in), {});
  tjhandle h = tjInitDecompress();
  int w = 0, hgt = 0, sub = 0, space = 0;
  // Reads the header alone, which is enough for the size and the colour subsampling; 0 means
  // success.
  ASSERT_EQ(tjDecompressHeader3(h, bytes.data(), bytes.size(), &w, &hgt, &sub, &space), 0);
  tjDestroy(h);
  EXPECT_EQ(w, 108);
  EXPECT_EQ(hgt, 192);
  EXPECT_EQ(sub, TJSAMP_444);  // quality 100 keeps full colour resolution
  EXPECT_EQ(gallery.pending(), 0u);
}

// The two pictures differ in dimensions so that a change in file size shows the second save really
// replaced the first. A single directory entry then rules out both a leftover temporary file and a
// second copy under another name.
TEST_F(GalleryTest, ARepeatedNameReplacesTheFileWholeAndLeavesNoTemporaryFile) {
  ASSERT_TRUE(save(picture(64, 64), "Album", "same.jpg").success);
  const auto first = std::filesystem::file_size(dir / "Pictures" / "Album" / "same.jpg");
  ASSERT_TRUE(save(picture(256, 128), "Album", "same.jpg").success);
  EXPECT_NE(std::filesystem::file_size(dir / "Pictures" / "Album" / "same.jpg"), first);
  int entries = 0;
  for ([[maybe_unused]] const auto& e :
       std::filesystem::directory_iterator(dir / "Pictures" / "Album"))
    ++entries;
  EXPECT_EQ(entries, 1);
}

TEST_F(GalleryTest, EveryFailureIsReportedOnce) {
  // An album that cannot be a folder (a file stands in its way) fails even for root, which
  // writes into read-only folders regardless.
  std::filesystem::create_directories(dir / "Pictures");
  testing_support::TempDir::write_file(dir / "Pictures" / "Blocked", "not a folder");
  struct Case {
    const char* name;
    std::shared_ptr<const Texture> texture;
    const char* album;
    const char* file;
  };
  // A 10 by 10 picture needs 400 bytes but rgba stays empty, so the save has to notice the
  // mismatch rather than read past the buffer.
  auto broken = std::make_shared<Texture>();
  broken->width = 10;
  broken->height = 10;  // no pixels behind the size
  const Case cases[] = {
      {"album blocked by a file", picture(8, 8), "Blocked", "a.jpg"},
      {"no texture", nullptr, "Album", "a.jpg"},
      {"texture without pixels", broken, "Album", "a.jpg"},
      {"unknown format", picture(8, 8), "Album", "a.gif"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Report r = save(c.texture, c.album, c.file);
    EXPECT_EQ(r.calls, 1);
    EXPECT_FALSE(r.success);
  }
  // Two rows aim at this very path, so its absence shows that a failed save leaves no file under
  // the final name.
  EXPECT_FALSE(std::filesystem::exists(dir / "Pictures" / "Album" / "a.jpg"));
}

TEST_F(GalleryTest, ReadOnlyAlbumFails) {
  if (geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
  std::filesystem::create_directories(dir / "Pictures" / "Locked");
  std::filesystem::permissions(dir / "Pictures" / "Locked", std::filesystem::perms::owner_read |
                                                                std::filesystem::perms::owner_exec);
  const Report r = save(picture(8, 8), "Locked", "a.jpg");
  // Write permission is given back before the checks, so the folder can be removed again
  // afterwards.
  std::filesystem::permissions(dir / "Pictures" / "Locked", std::filesystem::perms::owner_all);
  EXPECT_EQ(r.calls, 1);
  EXPECT_FALSE(r.success);
}

// Separators and control characters each become an underscore, and so does a dot in first place;
// later dots stay. In \"../../.bashrc\" the first dot and both slashes change, which gives
// \"_._.._.bashrc\". An empty name becomes \"picture\", and accented letters are kept.
TEST_F(GalleryTest, NamesThatWouldLeaveTheAlbumAreMadeSafe) {
  struct Case {
    const char* in;
    const char* out;
  };
  const Case cases[] = {
      {"print_05.jpg", "print_05.jpg"},
      {"../../.bashrc", "_._.._.bashrc"},
      {"..", "_."},
      {".hidden.jpg", "_hidden.jpg"},
      {"a/b\\c.jpg", "a_b_c.jpg"},
      {"line\nbreak\x01.jpg", "line_break_.jpg"},
      {"", "picture"},
      {"Pôster café.jpg", "Pôster café.jpg"},
  };
  for (const Case& c : cases) EXPECT_EQ(Gallery::safe_name(c.in), c.out) << c.in;

  // The album name goes through the same cleaning as the file name, so the save succeeds inside
  // the pictures folder and the change is logged.
  const Report r = save(picture(8, 8), "../Escape", "../../x.jpg");
  ASSERT_TRUE(r.success);
  EXPECT_EQ(r.path, (dir / "Pictures" / "_._Escape" / "_._.._x.jpg").string());
  EXPECT_TRUE(logs.contains("made safe"));
}

TEST(PicturesFolderTest, TheConfiguredFolderWinsThenTheEnvironment) {
  EXPECT_EQ(PicturesFolder("/tmp/configured").path(), "/tmp/configured");
  const char* old = std::getenv("XDG_PICTURES_DIR");
  // Copied now because the pointer from getenv may no longer be valid once setenv has changed the
  // variable; later old is only tested for null.
  const std::string saved = old ? old : "";
  setenv("XDG_PICTURES_DIR", "/tmp/from-env", 1);
  EXPECT_EQ(PicturesFolder().path(), "/tmp/from-env");
  setenv("XDG_PICTURES_DIR", "relative/path", 1);  // not believed
  EXPECT_NE(PicturesFolder().path(), "relative/path");
  if (old)
    setenv("XDG_PICTURES_DIR", saved.c_str(), 1);
  else
    unsetenv("XDG_PICTURES_DIR");
}

// Without XDG_PICTURES_DIR the folder is asked of `xdg-user-dir`, which answers the home folder
// itself when no pictures folder was ever set: the pictures then go to ~/Pictures, not loose
// into home.
TEST(PicturesFolderTest, AHomeFolderAnswerOfXdgUserDirMeansPicturesUnderHome) {
  // The process id keeps test runs that go on at the same time out of each other's folder.
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("pictures-folder-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir / "bin");
  std::filesystem::create_directories(dir / "home");
  auto saved = [](const char* name) -> std::optional<std::string> {
    const char* v = std::getenv(name);
    return v ? std::optional<std::string>(v) : std::nullopt;
  };
  const auto old_path = saved("PATH"), old_home = saved("HOME"),
             old_xdg = saved("XDG_PICTURES_DIR");
  // The temporary bin folder comes first in PATH, so the script written below is found ahead of a
  // real xdg-user-dir.
  setenv("PATH", ((dir / "bin").string() + ":" + old_path.value_or("/usr/bin:/bin")).c_str(), 1);
  setenv("HOME", (dir / "home").c_str(), 1);
  unsetenv("XDG_PICTURES_DIR");
  // An answer equal to home, with or without a trailing slash, becomes home/Pictures; a different
  // folder is taken as it is.
  const struct {
    std::string answer;
    std::filesystem::path expected;
  } cases[] = {
      {(dir / "home").string(), dir / "home" / "Pictures"},
      {(dir / "home").string() + "/", dir / "home" / "Pictures"},
      {(dir / "home" / "Imagens").string(), dir / "home" / "Imagens"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answer);
    const auto script = dir / "bin" / "xdg-user-dir";
    {
      // Written anew for each case. The inner scope closes the stream, so the whole script is on
      // disk before it is run.
      std::ofstream out(script);
      out << "#!/bin/sh\necho '" << c.answer << "'\n";
    }
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    // EXPECT rather than ASSERT, so a failing case still reaches the restoring and clean-up below.
    EXPECT_EQ(PicturesFolder().path(), c.expected);
  }
  auto restore = [](const char* name, const std::optional<std::string>& v) {
    if (v)
      setenv(name, v->c_str(), 1);
    else
      unsetenv(name);
  };
  restore("PATH", old_path);
  restore("HOME", old_home);
  restore("XDG_PICTURES_DIR", old_xdg);
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace engine
