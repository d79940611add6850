/*
 * Tests the overlay scene that blocks input, through the static open and close calls of its
 * manager. The flags change within the call, while the scene itself arrives or leaves over the
 * following frames. An open answers once the overlay is there, or at once if another open is
 * already loading it; a close answers at once and leaves a loop running that removes the scene.
 * The tests place a second call at different points of this sequence and check flags, loop and
 * scene.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/log/log_capture.h"
#include "shell/raycast_canvas_manager.h"
#include "tests/shell/shell_fixture.h"

namespace shell_test {
namespace {

using shell::RaycastCanvasManager;

class RaycastCanvasManagerTest : public ShellTest {
 protected:
  void SetUp() override { boot(); }
  RaycastCanvasManager& blocker() { return *RaycastCanvasManager::instance; }
  bool listed() {
    auto names = harness.scenes().listed_scene_names();
    return std::count(names.begin(), names.end(), "RaycastCanvas_Foreground") > 0;
  }
  void open_and_wait() {
    bool open = false;
    RaycastCanvasManager::OpenRaycastCanvas([&] { open = true; });
    ASSERT_TRUE(harness.advance_until([&] { return open; }));
  }
};

TEST_F(RaycastCanvasManagerTest, OpenAnswersOnTheFrameTheOverlayHasLoaded) {
  std::int64_t answered = -1;
  RaycastCanvasManager::OpenRaycastCanvas([&] { answered = harness.frame(); });
  EXPECT_TRUE(blocker().isSceneOpen);
  EXPECT_TRUE(blocker().isToBeOpen);
  // After two frames the overlay is loaded but the callback has not run; it comes on the third.
  step(2);
  EXPECT_EQ(answered, -1);
  EXPECT_TRUE(blocker_loaded());
  step();
  EXPECT_EQ(answered, harness.frame());
}

TEST_F(RaycastCanvasManagerTest, SecondOpenWhileLoadingIsLoggedAndAnsweredAtOnce) {
  engine::log::LogCapture log;
  std::vector<int> order;
  RaycastCanvasManager::OpenRaycastCanvas([&] { order.push_back(1); });
  // This call finds the overlay already requested, so it logs, starts no second load and calls
  // back before returning. The first caller is answered three frames later, which gives the order
  // 2, 1.
  RaycastCanvasManager::OpenRaycastCanvas([&] { order.push_back(2); });
  EXPECT_EQ(order, (std::vector<int>{2}));
  EXPECT_EQ(log.count("Raycast Canvas Já Aberto"), 1);
  step(3);
  EXPECT_EQ(order, (std::vector<int>{2, 1}));
  EXPECT_EQ(loaded_count("RaycastCanvas_Foreground"), 1) << "one load only";
}

TEST_F(RaycastCanvasManagerTest, CloseWhileLoadingKeepsAskingUntilTheOverlayIsGone) {
  RaycastCanvasManager::OpenRaycastCanvas();
  int closed = 0;
  RaycastCanvasManager::CloseRaycastCanvas([&] { ++closed; });
  EXPECT_EQ(closed, 1) << "answered at once";
  EXPECT_FALSE(blocker().isSceneOpen);
  // The held-back load still activates (an unload of a scene not yet there does nothing);
  // the loop's next request removes it.
  bool seenLoaded = false;
  // Looks at every frame, because the overlay is there only briefly between its activation and the
  // loop's next request.
  for (int i = 0; i < 8; ++i) {
    step();
    seenLoaded |= blocker_loaded();
  }
  EXPECT_TRUE(seenLoaded);
  EXPECT_FALSE(listed());
  EXPECT_FALSE(blocker().closeLoopHandle.is_running());
}

TEST_F(RaycastCanvasManagerTest, OpenDuringACloseLoopEndsTheLoopAndTheOverlayStays) {
  open_and_wait();
  RaycastCanvasManager::CloseRaycastCanvas();
  EXPECT_TRUE(blocker().closeLoopHandle.is_running());
  // The open makes the overlay wanted again, and the loop notices this on a later frame instead of
  // being stopped inside the call. The frames after that would show an overlay removed by mistake
  // or loaded twice.
  RaycastCanvasManager::OpenRaycastCanvas();
  step(2);
  EXPECT_FALSE(blocker().closeLoopHandle.is_running());
  step(3);
  EXPECT_EQ(loaded_count("RaycastCanvas_Foreground"), 1);
  EXPECT_TRUE(blocker().isSceneOpen);
}

TEST_F(RaycastCanvasManagerTest, TwoClosesRestartTheLoopAndBothAnswerAtOnce) {
  open_and_wait();
  int closed = 0;
  RaycastCanvasManager::CloseRaycastCanvas([&] { ++closed; });
  // Copied before the second close, which puts a new loop in the member; the copy still reports on
  // the first one.
  engine::RoutineHandle firstLoop = blocker().closeLoopHandle;
  RaycastCanvasManager::CloseRaycastCanvas([&] { ++closed; });
  EXPECT_EQ(closed, 2);
  EXPECT_FALSE(firstLoop.is_running());
  EXPECT_TRUE(blocker().closeLoopHandle.is_running());
  step(3);
  EXPECT_FALSE(listed());
}

TEST_F(RaycastCanvasManagerTest, CloseWithNothingOpenIsHarmless) {
  int closed = 0;
  // Even with no overlay the close starts its loop, which finds nothing to remove and ends within
  // one frame.
  RaycastCanvasManager::CloseRaycastCanvas([&] { ++closed; });
  EXPECT_EQ(closed, 1);
  step();
  EXPECT_FALSE(blocker().closeLoopHandle.is_running()) << "one iteration, then it ends";
  EXPECT_FALSE(listed());
}

}  // namespace
}  // namespace shell_test
