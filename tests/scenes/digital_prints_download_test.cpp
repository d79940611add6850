/*
 * Follows the print download screen from unlock flags to the saved file. open_screen sets the
 * flags and loads the screen, pages() reads what the carousel shows, and download() presses the
 * button for the current page and returns the text of the notice that answers it. That notice has
 * to be dismissed before the next download. Saved pictures go to an album folder under the
 * harness's data directory.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/core/scene_object.h"
#include "engine/log/log_capture.h"
#include "engine/media/load_texture.h"
#include "engine/platform/platform.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "foundation/data_controller.h"
#include "rewards/all_rewards.h"
#include "rewards/digital_prints_download_controller.h"
#include "rewards/reward_unlock.h"
#include "shell/notification.h"
#include "shell/swipe.h"
#include "tests/scenes/screenshot_check.h"
#include "tests/shell/modal_fixture.h"

namespace {

constexpr const char* kScreen = "DigitalPrintsDownload:PrintsCanvas/SafeArea/";
using Controller = DigitalPrintsDownloadController;

class DigitalPrintsDownloadTest : public shell_test::ModalTest {
 protected:
  // The flags are set before the scene loads, so the pages are built with them in place. Each
  // string must be a valid unlock command, as the parsed result is dereferenced directly.
  void open_screen(std::vector<const char*> unlocks) {
    for (const char* u : unlocks) RewardUnlock::Parse(u, nullptr)->Apply(*AllRewards::Load());
    harness.scenes().load_now("DigitalPrintsDownload", engine::LoadMode::Additive);
    step(3);
  }
  // Each page: the print it shows, or "locked".
  std::vector<std::string> pages() {
    std::vector<std::string> out;
    engine::SceneObject* content = harness.find(std::string(kScreen) + "Carousel/Pages");
    if (!content) return {"no pages"};
    for (const auto& page : content->children()) {
      // active_self reads the page's own switch, so the answer does not depend on whether a parent
      // is hidden.
      if (page->find("Locked")->active_self()) {
        out.push_back("locked");
        continue;
      }
      auto* image = page->find("Print")->get_component<engine::Image>();
      out.push_back(image->texture.get() ? image->texture.get()->name : "?");
    }
    return out;
  }
  shell::Swipe& swipe() {
    return *harness.component<shell::Swipe>(std::string(kScreen) + "Carousel");
  }
  void go_to_page(int page) {
    // Moves forward only: a page at or before the current one leaves the carousel where it is. The
    // half second after each press lets the swipe finish before the index is read again.
    while (swipe().currentScreenIndex < page) {
      ASSERT_TRUE(ui->press(std::string(kScreen) + "Carousel/NextButton"));
      harness.advance_seconds(0.5);
    }
  }
  // Presses the download button and plays on until the notice shows; its text, "" for none.
  std::string download() {
    // Drops any stored record first, so that one left by an earlier download cannot supply the
    // text.
    Tavrix::DataController::Remove<shell::Notification>();
    EXPECT_TRUE(ui->press(std::string(kScreen) + "Content/DownloadButton"));
    // Ends as soon as a notice opens. The limit of 600 frames turns a download that never answers
    // into "" instead of a hang.
    for (int frame = 0; frame < 600 && !notice_open(); ++frame) {
      // The save runs on the gallery's worker: let it finish instead of spinning frames.
      harness.platform().gallery().wait_idle();
      step();
    }
    harness.advance_seconds(0.6);
    if (!notice_open()) return "";
    auto* label = harness.component<engine::Label>(
        "Modal_Notification:ModalCanvas/SafeArea/Content/Panel/Message");
    return label ? label->text() : "no label";
  }
  bool notice_open() { return loaded("Modal_Notification"); }
  void dismiss() { close_and_settle("Modal_Notification"); }
  std::filesystem::path album() { return harness.data_dir() / "Pictures" / Controller::kAlbum; }
  engine::log::LogCapture logs;
};

TEST_F(DigitalPrintsDownloadTest, ShowsAPagePerListedPrint) {
  struct Case {
    const char* name;
    std::vector<const char*> unlocks;
    std::vector<std::string> pages;
  };
  // The pages stand for prints 2, 5, 8 and 11. So "prints:9,10,11" opens only the last one, and
  // "prints:6" sets a flag that no page shows.
  const Case cases[] = {
      {"nothing unlocked", {}, {"locked", "locked", "locked", "locked"}},
      {"everything", {"prints:all"}, {"print_02", "print_05", "print_08", "print_11"}},
      {"after the café game", {"prints:9,10,11"}, {"locked", "locked", "locked", "print_11"}},
      {"a print with no page", {"prints:6"}, {"locked", "locked", "locked", "locked"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // All rows share one settings store; without this the flags from "prints:all" would still be
    // set in the rows after it.
    harness.platform().settings().delete_all();
    open_screen(c.unlocks);
    EXPECT_EQ(pages(), c.pages);
    EXPECT_EQ(swipe().ScreensNumber(), 4);
    harness.scenes().unload_async("DigitalPrintsDownload");
    step(2);
  }
}

TEST_F(DigitalPrintsDownloadTest, LockedPagesRefuseAndTheUnlockedOneIsSavedEachTime) {
  open_screen({"prints:9,10,11"});
  // Pages 0 to 2 belong to prints 2, 5 and 8, none of which is unlocked here.
  for (int page = 0; page < 3; ++page) {
    SCOPED_TRACE(page);
    go_to_page(page);
    EXPECT_EQ(download(), Controller::kLockedMessage);
    dismiss();
  }
  go_to_page(3);
  for (int attempt = 0; attempt < 2; ++attempt) {
    EXPECT_EQ(download(), Controller::kSavedMessage);
    EXPECT_FALSE(loaded("Modal_Loading"));
    // download() stops waiting at any open notice, so one left standing would be taken for the
    // answer to the next press.
    dismiss();
  }
  // One file, replaced by the second save, decoding back at the print's own size.
  const auto saved = engine::load_texture(album() / "print_11.jpg");
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->width, 1080);
  EXPECT_EQ(saved->height, 1920);
  // A default-made iterator marks the end of the directory, so the distance is the number of
  // entries.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(album()), {}), 1);
}

TEST_F(DigitalPrintsDownloadTest, AnAlbumThatCannotBeWrittenGivesTheFailureNotice) {
  // A file where the album's folder should be: refused even for root, unlike a read-only mode.
  std::filesystem::create_directories(album().parent_path());
  // The stream is a temporary that closes at the end of the statement, so the file is complete
  // before the screen opens.
  std::ofstream(album()) << "in the way";
  open_screen({"prints:all"});
  EXPECT_EQ(download(), Controller::kFailedMessage);
  // A failed save has to take the loading modal down just as a successful one does.
  EXPECT_FALSE(loaded("Modal_Loading"));
  EXPECT_TRUE(opened() == std::vector<std::string>({"Modal_Background", "Modal_Notification"}));
}

TEST_F(DigitalPrintsDownloadTest, ScreenshotsFitThePhonesSafeArea) {
  // Set before the screen is loaded, so its first layout already uses the phone's safe area.
  harness.platform().screen().set_safe_area(scenes_test::kPhoneSafeArea);
  open_screen({"prints:9,10,11"});
  step(10);
  scenes_test::expect_screenshot(harness, *ui, "rewards/prints_locked_page");
  go_to_page(3);
  step(10);
  scenes_test::expect_screenshot(harness, *ui, "rewards/prints_unlocked_page");
}

}  // namespace
