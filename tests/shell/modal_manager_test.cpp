/*
 * Checks what ModalManager does over time: which scenes it lists and loads, when it blocks input,
 * which sorting orders it gives and when it calls back. Timing tests record a sample per frame and
 * examine the recording afterwards, while the others settle an open or close and look at the
 * result. The list and the wanted state of the blocker can change within a call, but scenes need
 * frames to come and go. For that reason many checks come after one or more extra steps.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/log/log_capture.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "shell/modal_manager.h"
#include "shell/modal_name.h"
#include "shell/raycast_canvas_manager.h"
#include "tests/shell/modal_fixture.h"

namespace shell_test {
namespace {

using shell::ModalManager;

struct Sample {
  std::int64_t frame;
  Names opened;
  bool blocker;
  bool backdrop;
  bool modal;
  float backdropAlpha;
};

class ModalManagerTest : public ModalTest {
 protected:
  Sample sample(const std::string& modal) {
    // Stays at -1, outside the range of an alpha, while no backdrop is loaded.
    float alpha = -1;
    if (auto* g = harness.component<engine::CanvasGroup>("Modal_Background:ModalBackgroundCanvas"))
      alpha = g->alpha();
    return {harness.frame(), opened(), blocker_loaded(), loaded(kBg), loaded(modal), alpha};
  }
  // The successive distinct values of openedScenes over a recording.
  static std::vector<Names> steps_of(const std::vector<Sample>& t) {
    std::vector<Names> out;
    for (const auto& s : t)
      if (out.empty() || out.back() != s.opened) out.push_back(s.opened);
    return out;
  }
};

TEST_F(ModalManagerTest, OpenBlocksInputUntilTheModalIsLoadedThenAnimatesIn) {
  std::vector<Sample> t;
  std::int64_t completed = -1;
  int completions = 0;
  // Starts at the failing value, so the check also fails if the callback never runs.
  bool blockerWantedAtComplete = true;
  const auto start = harness.frame();
  ModalManager::OpenModal(kLoading, true, [&] {
    completed = harness.frame();
    ++completions;
    blockerWantedAtComplete = blocker_wanted();
  });
  // Taken before any frame has run; it supplies the empty list that the expected sequence starts
  // with.
  t.push_back(sample(kLoading));
  // 80 frames cover the loads, the 0.5 s panel animation and the backdrop's longer fade of 1 s,
  // whose end value is checked last.
  for (int i = 0; i < 80; ++i) {
    step();
    t.push_back(sample(kLoading));
  }
  EXPECT_EQ(steps_of(t), (std::vector<Names>{{}, {kBg}, {kBg, kLoading}}));
  std::int64_t modalLoaded = -1;
  for (const auto& s : t)
    if (s.modal && modalLoaded < 0) modalLoaded = s.frame;
  // Also fails when the modal never loaded, since the value is then still -1.
  ASSERT_GT(modalLoaded, start);
  for (const auto& s : t) {
    // The blocker is a scene itself and needs two frames to load, so the first frames after the
    // call are left out.
    if (s.frame >= start + 2 && s.frame <= modalLoaded) {
      EXPECT_TRUE(s.blocker) << "input blocked until the modal is loaded, frame " << s.frame;
    }
    if (s.frame > modalLoaded + 1) {
      EXPECT_FALSE(s.blocker) << "free while it animates in";
    }
  }
  EXPECT_EQ(completions, 1);
  EXPECT_FALSE(blockerWantedAtComplete);
  // The animation starts on the frame after the load. A modal loaded on frame 5 after the call
  // would complete on frame 5 + 1 + 30 = 36.
  EXPECT_EQ(completed - (modalLoaded + 1), 30) << "0.5 s of open animation";
  // The hundreds go to the modal scenes' canvases in the order they were opened, backdrop first.
  EXPECT_EQ(canvas("Modal_Background:ModalBackgroundCanvas")->sorting_order(), 100);
  EXPECT_EQ(canvas("Modal_Loading:ModalCanvas")->sorting_order(), 200);
  EXPECT_EQ(canvas("Screen:Canvas")->sorting_order(), 7) << "screens keep their order";
  EXPECT_EQ(t.back().backdropAlpha, 1.0f);
}

TEST_F(ModalManagerTest, AnimatedCloseRemovesBothScenesThenReleasesTheBlockerThenCallsBack) {
  open_and_settle(kLoading);
  std::vector<Sample> t;
  int closes = 0;
  bool emptyAtClose = false, blockerWantedAtClose = true;
  ModalManager::CloseModal(kLoading, false, true, [&] {
    ++closes;
    emptyAtClose = opened().empty();
    blockerWantedAtClose = blocker_wanted();
  });
  for (int i = 0; i < 60; ++i) {
    step();
    t.push_back(sample(kLoading));
  }
  EXPECT_EQ(closes, 1);
  EXPECT_TRUE(emptyAtClose);
  EXPECT_FALSE(blockerWantedAtClose);
  // No sample holds just one of the two names: the backdrop and the modal leave the list in the
  // same frame.
  EXPECT_EQ(steps_of(t), (std::vector<Names>{{kBg, kLoading}, {}}));
  // The backdrop goes half way through its 1 s fade-out, still partly visible.
  float lastAlpha = -1;
  // Overwritten until the backdrop disappears, so it ends as the last alpha that was on screen.
  // The close takes about 31 of the fade's 60 frames.
  for (const auto& s : t)
    if (s.backdrop) lastAlpha = s.backdropAlpha;
  EXPECT_GT(lastAlpha, 0.1f);
  EXPECT_LT(lastAlpha, 0.6f);
  EXPECT_FALSE(t.back().backdrop);
  EXPECT_FALSE(t.back().modal);
  EXPECT_FALSE(t.back().blocker);
}

TEST_F(ModalManagerTest, CloseCallbackCanOpenTheNextModal) {
  open_and_settle(kLoading);
  std::vector<std::size_t> sizes;
  bool noteRequested = false;
  // The callback runs when the list is already empty and the blocker no longer wanted, so an open
  // started inside it begins from a clear state. The sizes record this: 0 entries at the callback,
  // 2 once the next modal has opened.
  ModalManager::CloseModal(kLoading, false, true, [&] {
    EXPECT_FALSE(blocker_wanted());
    sizes.push_back(opened().size());
    ModalManager::OpenModal(kNote, true, [&] { noteRequested = true; });
  });
  ASSERT_TRUE(harness.advance_until([&] { return noteRequested; }, 300));
  sizes.push_back(opened().size());
  EXPECT_EQ(sizes, (std::vector<std::size_t>{0, 2}));
  EXPECT_EQ(opened(), (Names{kBg, kNote}));
  step(3);
  EXPECT_FALSE(loaded(kLoading));
  EXPECT_TRUE(loaded(kNote));
  EXPECT_EQ(loaded_count(kBg), 1);
}

// With the second argument true, the callback, the list and the blocker flag are all done before
// CloseModal returns. The scenes still need one frame to unload.
TEST_F(ModalManagerTest, ImmediateCloseRemovesEverythingAtOnceWithoutAnimation) {
  open_and_settle(kLoading);
  int closes = 0;
  ModalManager::CloseModal(kLoading, true, true, [&] { ++closes; });
  EXPECT_EQ(closes, 1);
  EXPECT_TRUE(opened().empty());
  EXPECT_FALSE(blocker_wanted());
  step();
  EXPECT_FALSE(loaded(kLoading));
  EXPECT_FALSE(loaded(kBg));
  EXPECT_FALSE(blocker_loaded());
}

TEST_F(ModalManagerTest, OrdersRunOverCanvasesSoATwoCanvasSceneTakesTwoHundreds) {
  // The backdrop takes 100 and the two canvases of the single modal scene take 200 and 300.
  // Numbering by scene would have given both the same order.
  open_and_settle("TwoCanvasModal");
  EXPECT_EQ(canvas("Modal_Background:ModalBackgroundCanvas")->sorting_order(), 100);
  EXPECT_EQ(canvas("TwoCanvasModal:First")->sorting_order(), 200);
  EXPECT_EQ(canvas("TwoCanvasModal:Second")->sorting_order(), 300);
  EXPECT_EQ(canvas("Screen:Canvas")->sorting_order(), 7);
}

TEST_F(ModalManagerTest, OpeningTwiceLoadsASecondCopyAndBothCopiesAnswer) {
  int firstOpen = 0, secondOpen = 0, closes = 0;
  open_and_settle(kLoading, [&] { ++firstOpen; });
  open_and_settle(kLoading, [&] { ++secondOpen; });
  // The settle helper returns on the first of the two callbacks; these frames make sure that the
  // other has run before the counts are checked.
  step(2);
  EXPECT_EQ(firstOpen, 1);
  EXPECT_EQ(secondOpen, 2) << "the first copy holds the same name and takes the event too";
  EXPECT_EQ(opened(), (Names{kBg, kLoading, kBg, kLoading}));
  EXPECT_EQ(loaded_count(kLoading), 2);
  // One close reaches both copies, so its callback runs twice and both backdrop entries go.
  ModalManager::CloseModal(kLoading, false, true, [&] { ++closes; });
  step(60);
  EXPECT_EQ(closes, 2);
  EXPECT_TRUE(opened().empty());
  EXPECT_EQ(loaded_count(kLoading), 0);
  EXPECT_EQ(loaded_count(kBg), 0);
  EXPECT_FALSE(blocker_loaded());
}

// No live controller holds the name: nobody would answer the close event, so the manager
// answers it itself, without leaving the blocker open for good. "None" is what a free
// controller holds, not a modal.
TEST_F(ModalManagerTest, CloseOfAModalNobodyHoldsIsAnsweredAndChangesNothing) {
  struct Case {
    const char* name;
    const char* closeName;
    bool freeController;
  };
  for (const Case& c :
       {Case{"never opened", kNote, false}, Case{"None, no controller", "None", false},
        Case{"None, with a free controller", "None", true},
        Case{"never opened, with a free controller", kNote, true}}) {
    SCOPED_TRACE(c.name);
    open_and_settle(kLoading);
    // Loaded after the open, or it would have taken the open event itself.
    if (c.freeController) harness.scenes().load_now("TwoCanvasModal", engine::LoadMode::Additive);
    const Names before = opened();
    // Created anew in each pass, so the count of 1 belongs to this close alone.
    engine::log::LogCapture log;
    int answered = 0;
    ModalManager::CloseModal(c.closeName, false, true, [&] { ++answered; });
    // Much longer than a close animation, so a second, late answer would be counted too.
    step(90);
    EXPECT_EQ(answered, 1);
    EXPECT_EQ(log.count("no open modal holds that name"), 1);
    EXPECT_FALSE(blocker_loaded());
    EXPECT_FALSE(blocker_wanted());
    EXPECT_EQ(opened(), before);
    EXPECT_TRUE(loaded(kLoading)) << "the open modal stays";
    close_and_settle(kLoading);
    if (c.freeController) harness.scenes().unload_async("TwoCanvasModal");
    step();
  }
}

TEST_F(ModalManagerTest, ClosingAModalWithoutBackdropLeavesTheOtherModalsEntries) {
  open_and_settle(kLoading);
  bool noteOpen = false;
  ModalManager::OpenModal(kNote, false, [&] { noteOpen = true; });
  ASSERT_TRUE(harness.advance_until([&] { return noteOpen; }, 200));
  EXPECT_EQ(opened(), (Names{kBg, kLoading, kNote}));
  EXPECT_EQ(canvas("Modal_Notification:ModalCanvas")->sorting_order(), 300);

  // The first pass closes the notification opened above. The second has to open it again before
  // closing it without animation, and both must leave the same two entries.
  for (bool immediate : {false, true}) {
    SCOPED_TRACE(immediate ? "immediate" : "animated");
    if (immediate) {
      noteOpen = false;
      ModalManager::OpenModal(kNote, false, [&] { noteOpen = true; });
      ASSERT_TRUE(harness.advance_until([&] { return noteOpen; }, 200));
    }
    int closes = 0;
    // The third argument matches the open: this modal brought no backdrop, so none may be removed.
    // The only kBg entry belongs to the loading modal.
    ModalManager::CloseModal(kNote, immediate, false, [&] { ++closes; });
    ASSERT_TRUE(harness.advance_until([&] { return closes == 1; }, 200));
    step();
    EXPECT_EQ(opened(), (Names{kBg, kLoading}));
    EXPECT_FALSE(loaded(kNote));
    EXPECT_TRUE(loaded(kBg)) << "the loading modal's backdrop stays";
    EXPECT_TRUE(loaded(kLoading));
  }
  close_and_settle(kLoading);
  EXPECT_TRUE(opened().empty());
  EXPECT_FALSE(loaded(kBg));
}

// The backdrop and the blocker are requested for a modal that never arrives. Both must be gone
// again after 30 frames, the open callback must not run, and the log must name the scene.
TEST_F(ModalManagerTest, AModalThatCannotLoadUnwindsAndFreesInput) {
  engine::log::LogCapture log;
  int opens = 0;
  ModalManager::OpenModal("Modal_Missing", true, [&] { ++opens; });
  step(30);
  EXPECT_EQ(opens, 0);
  EXPECT_TRUE(opened().empty());
  EXPECT_FALSE(blocker_loaded());
  EXPECT_FALSE(loaded(kBg));
  EXPECT_TRUE(log.contains("Modal_Missing"));
}

}  // namespace
}  // namespace shell_test
