/*
 * Drives the stickers download screen from unlocked rewards to exported packs. Rewards are applied
 * before the screen opens, its cells are read back as text pairs, and the download buttons are
 * pressed through the UI driver, so that the notice and the files on disk can be checked against
 * each other. The base fixture registers no plug-ins, which the bridge error test relies on; the
 * export fixture adds the desktop ones.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "app/desktop_plugins.h"
#include "engine/core/scene_object.h"
#include "engine/log/log_capture.h"
#include "engine/platform/platform.h"
#include "engine/plugins/sticker_pack_rules.h"
#include "engine/plugins/zip_archive.h"
#include "engine/render/ui_renderer.h"
#include "engine/testing/frame_checks.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/video_player_component.h"
#include "foundation/data_controller.h"
#include "rewards/all_rewards.h"
#include "rewards/gif_ui.h"
#include "rewards/reward_unlock.h"
#include "rewards/stickers_download_controller.h"
#include "shell/notification.h"
#include "tests/scenes/screenshot_check.h"
#include "tests/shell/modal_fixture.h"

namespace {

constexpr const char* kContent = "StickersDownload:StickersCanvas/SafeArea/Content/";

class StickersDownloadTest : public shell_test::ModalTest {
 protected:
  void unlock(const char* what) {
    // A fatal failure here ends only this helper: the test that called it carries on.
    ASSERT_TRUE(RewardUnlock::Parse(what, nullptr)->Apply(*AllRewards::Load())) << what;
  }
  void open_screen() {
    harness.scenes().load_now("StickersDownload", engine::LoadMode::Additive);
    step(3);
  }
  // Each pair as "still|animated": the picture or clip shown, "-" for an empty cell.
  std::vector<std::string> pairs(const char* group) {
    std::vector<std::string> out;
    engine::SceneObject* grid = harness.find(std::string(kContent) + group);
    // One entry that no case expects, so a missing grid shows up as a mismatch instead of a null
    // access.
    if (!grid) return {"no group"};
    const auto& cells = grid->children();
    // Cells come in twos, the still first and the animated one after it, so eighteen cells give
    // nine pairs. The i + 1 bound leaves out a last cell that has no partner.
    for (std::size_t i = 0; i + 1 < cells.size(); i += 2) {
      std::string still = "-", animated = "-";
      auto* image = cells[i]->find("Image")->get_component<engine::Image>();
      // The image must be enabled as well as textured: a picture left on a disabled image reads as
      // "-".
      if (image->enabled() && image->texture.get()) still = image->texture.get()->name;
      engine::SceneObject* gif = cells[i + 1]->find("Gif");
      // A gif object that is switched on but has no clip reads as "?", which matches no expected
      // pair and so fails the comparison.
      if (gif->active_self()) {
        auto& player = gif->get_component<GifUI>()->_videoPlayer->player;
        animated = player.clip() ? player.clip()->name() : "?";
      }
      out.push_back(still + "|" + animated);
    }
    return out;
  }
  bool shown(const std::string& path) {
    // False covers a missing object as well as one hidden by itself or by a parent.
    engine::SceneObject* o = harness.find(std::string(kContent) + path);
    return o && o->active_in_hierarchy();
  }
  std::string text(const std::string& path) {
    auto* label = harness.component<engine::Label>(std::string(kContent) + path);
    return label ? label->text() : "no label";
  }
  engine::log::LogCapture logs;
};

std::vector<std::string> empties(int n) {
  return std::vector<std::string>(n, "-|-");
}

TEST_F(StickersDownloadTest, ShowsEveryCollectionState) {
  struct Case {
    const char* name;
    std::vector<const char*> unlocks;
    std::vector<std::string> totem;
    std::vector<std::string> cafe;
    bool totemButton;
    bool cafeButton;
    // The texts are compared only where the matching button is expected to be hidden, so a case
    // that shows a button leaves its text empty.
    const char* totemText;
    const char* cafeText;
  };
  std::vector<std::string> allTotem;
  for (int i = 0; i < 9; ++i) {
    char pair[64];
    // Two digits with a leading zero, so 3 gives "sticker_03|animated_03", the form in which
    // pairs() reports the cells.
    std::snprintf(pair, sizeof pair, "sticker_%02d|animated_%02d", i, i);
    allTotem.push_back(pair);
  }
  // Unlocked stickers come first whatever their number: 3 and 6 take the first two pairs, and
  // seven empty pairs make up the nine.
  std::vector<std::string> partial = {"sticker_03|animated_03", "sticker_06|animated_06"};
  for (const auto& e : empties(7)) partial.push_back(e);
  // The remaining counts take the still and the animated sticker separately. Nine locked pairs of
  // the route read as 18, and unlocking two pairs leaves 18 - 4 = 14; the café's two pairs read as
  // 4.
  const Case cases[] = {
      {"nothing unlocked",
       {},
       empties(9),
       empties(2),
       false,
       false,
       "Restam 18 Stickers para desbloquear.",
       "Restam 4 Stickers para desbloquear."},
      {"stickers 3 and 6",
       {"stickers:3,6"},
       partial,
       empties(2),
       false,
       false,
       "Restam 14 Stickers para desbloquear.",
       "Restam 4 Stickers para desbloquear."},
      {"all nine of the route",
       {"stickers:0,1,2,3,4,5,6,7,8"},
       allTotem,
       empties(2),
       true,
       false,
       "",
       "Restam 4 Stickers para desbloquear."},
      {"the café's two",
       {"stickers:9,10"},
       empties(9),
       {"sticker_09|animated_09", "sticker_10|animated_10"},
       false,
       true,
       "Restam 18 Stickers para desbloquear.",
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears what the case before has unlocked. It has to come before the unlocks, which must in
    // turn be applied before the screen opens.
    harness.platform().settings().delete_all();
    for (const char* u : c.unlocks) unlock(u);
    open_screen();
    EXPECT_EQ(pairs("TotemStickers"), c.totem);
    EXPECT_EQ(pairs("CafeStickers"), c.cafe);
    EXPECT_EQ(shown("TotemDownload"), c.totemButton);
    EXPECT_EQ(shown("CafeDownload"), c.cafeButton);
    EXPECT_EQ(shown("TotemRemaining"), !c.totemButton);
    EXPECT_EQ(shown("CafeRemaining"), !c.cafeButton);
    if (!c.totemButton) {
      EXPECT_EQ(text("TotemRemaining"), c.totemText);
    }
    if (!c.cafeButton) {
      EXPECT_EQ(text("CafeRemaining"), c.cafeText);
    }
    // The next case loads a scene of the same name, so this one is unloaded and given two frames
    // to go; otherwise a path could still lead to the old cells.
    harness.scenes().unload_async("StickersDownload");
    step(2);
  }
}

class StickerExportTest : public StickersDownloadTest {
 protected:
  void SetUp() override {
    StickersDownloadTest::SetUp();
    app::RegisterDesktopPlugins(harness.platform().plugins());
    // With everything unlocked before the screen opens, both groups show their download button and
    // can be pressed.
    unlock("stickers:all");
    open_screen();
  }
  // Presses a group's download button; the notice shown afterwards, "" when none opened.
  std::string download(const char* group) {
    // Drops the notification data of an earlier download, so the message read below belongs to
    // this press.
    Tavrix::DataController::Remove<shell::Notification>();
    EXPECT_TRUE(ui->press(std::string(kContent) + group + "Download"));
    // The modal is looked for before each step, so the loop stops on the frame that brings it.
    // After 600 frames without one it gives up, and the result is "".
    for (int frame = 0; frame < 600 && !loaded("Modal_Notification"); ++frame) {
      // The export runs on the bridge's worker: let it finish instead of spinning frames.
      harness.platform().plugins().wait_idle();
      step();
    }
    // The loading modal may still be on its way out when the notice arrives, so it gets this time
    // before it is expected to be gone.
    harness.advance_seconds(0.6);
    EXPECT_FALSE(loaded("Modal_Loading"));
    if (!loaded("Modal_Notification")) return "";
    auto* label = harness.component<engine::Label>(
        "Modal_Notification:ModalCanvas/SafeArea/Content/Panel/Message");
    return label ? label->text() : "no label";
  }
  std::filesystem::path exports() const {
    return harness.data_dir() / "Pictures" / "Morvain Stickers";
  }
  StickersDownloadController* controller() {
    return harness.component<StickersDownloadController>("StickersDownload:StickersCanvas");
  }
};

TEST_F(StickerExportTest, WritesAValidPackFolderAndZipAndSaysSo) {
  EXPECT_EQ(download("Totem"), StickersDownloadController::kSuccessMessage);
  const auto folder = exports() / "rota_do_cafe_posteres";
  // An empty optional means that the folder breaks none of the pack rules.
  EXPECT_EQ(engine::StickerPackRules::check_folder(folder), std::nullopt);
  auto entries = engine::zip_entries(folder / "rota_do_cafe_posteres.zip");
  EXPECT_EQ(entries.size(), 18u + 2u);  // the stickers, the tray icon and contents.json
  // The notice has to be gone before the next press: download() waits until Modal_Notification is
  // loaded, and one left open would end that wait at once.
  close_and_settle("Modal_Notification");

  // Again: the older export is replaced whole, and nothing is left beside it.
  EXPECT_EQ(download("Cafe"), StickersDownloadController::kSuccessMessage);
  close_and_settle("Modal_Notification");
  EXPECT_EQ(download("Totem"), StickersDownloadController::kSuccessMessage);
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(exports()))
    names.push_back(e.path().filename().string());
  // A directory iterator promises no order, so the names are sorted before they are compared with
  // a fixed list. A leftover temporary folder would appear as a third name.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"rota_do_cafe_cafe", "rota_do_cafe_posteres"}));
  EXPECT_EQ(engine::StickerPackRules::check_folder(exports() / "rota_do_cafe_cafe"), std::nullopt);
}

TEST_F(StickerExportTest, ARefusedPackWritesNothingAndSaysSomethingWentWrong) {
  // A pack naming a sticker that is not a picture at all.
  std::string broken = controller()->totemPackage;
  const std::string from = "rewards/stickers/sticker_00.png";
  // The sticker's path must occur in the package text: with npos, replace throws std::out_of_range
  // and the test fails instead of exporting an unbroken pack.
  broken.replace(broken.find(from), from.size(), "rewards/all_rewards.json");
  controller()->totemPackage = broken;
  EXPECT_EQ(download("Totem"), StickersDownloadController::kFailureMessage);
  EXPECT_FALSE(std::filesystem::exists(exports() / "rota_do_cafe_posteres"));
  EXPECT_TRUE(logs.contains("sticker pack not exported"));
}

TEST_F(StickersDownloadTest, ScreenshotsOfEmptyPartialAndCompleteFitThePhonesSafeArea) {
  harness.platform().screen().set_safe_area(scenes_test::kPhoneSafeArea);
  struct Shot {
    const char* name;
    const char* unlock;
  };
  // The settings are not cleared between shots, so the order matters: the empty screen has to come
  // first, and each later shot adds to what is unlocked.
  for (const Shot& shot :
       {Shot{"rewards/stickers_empty", nullptr}, Shot{"rewards/stickers_partial", "stickers:3,6"},
        Shot{"rewards/stickers_complete", "stickers:all"}}) {
    SCOPED_TRACE(shot.name);
    if (shot.unlock) unlock(shot.unlock);
    open_screen();
    step(20);
    scenes_test::expect_screenshot(harness, *ui, shot.name);
    harness.scenes().unload_async("StickersDownload");
    step(2);
  }
}

TEST_F(StickersDownloadTest, ABridgeErrorShowsNoNotice) {
  unlock("stickers:9,10");
  open_screen();  // no plug-in registered on this platform
  ASSERT_TRUE(ui->press(std::string(kContent) + "CafeDownload"));
  // Runs all 180 frames without an early exit, because the test shows that a notice does not
  // appear and so must leave time for one.
  for (int frame = 0; frame < 180; ++frame) {
    harness.platform().plugins().wait_idle();
    step();
  }
  EXPECT_FALSE(loaded("Modal_Notification"));
  // The loading modal has to close after the error too, although no notice takes its place.
  EXPECT_FALSE(loaded("Modal_Loading"));
  EXPECT_TRUE(logs.contains("is not registered"));
}

}  // namespace
