/*
 * Measures how far the loading spinner's arc turns over a number of frames while the game's time
 * scale is zero.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/ui/image.h"
#include "scenes/loading_spinner.h"
#include "tests/shell/modal_fixture.h"

namespace shell_test {
namespace {

class LoadingSpinnerTest : public ModalTest {};

TEST_F(LoadingSpinnerTest, TheArcTurnsClockwiseOnceASecondEvenWhenTheGameIsPaused) {
  open_and_settle("Modal_Loading");
  auto* spinner = harness.component<scenes::LoadingSpinner>(
      "Modal_Loading:ModalCanvas/SafeArea/Content/Panel/Spinner");
  ASSERT_NE(spinner, nullptr);
  harness.runtime().time().set_time_scale(0);
  auto turned = [&](int frames) {
    const float before = spinner->start_degrees();
    step(frames);
    // Clockwise lowers the angle, and 720 keeps the sum positive: from 10 to 280 gives -270 + 720
    // = 450, so 90.
    return std::fmod(before - spinner->start_degrees() + 720.0f, 360.0f);
  };
  EXPECT_NEAR(turned(15), 90.0f, 0.5f);
  EXPECT_NEAR(turned(30), 180.0f, 0.5f);
  // The remainder maps 359.9 to -0.1, so a turn just short of whole still compares near 0.
  EXPECT_NEAR(std::remainder(turned(60), 360.0f), 0.0f, 0.5f) << "a whole turn";
}

}  // namespace
}  // namespace shell_test
