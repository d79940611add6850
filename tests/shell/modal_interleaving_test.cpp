/*
 * Runs opens and closes of two modals in overlapping orders and compares the whole visible state
 * after each step. A scenario is a list of steps; each performs an action, lets a number of frames
 * pass and states the expected list, blocker and callback counts. The scenarios share one booted
 * fixture, so each must end with an empty list and no blocker for the next to start from. The
 * frame numbers are chosen to fall between the known moments of loading and animation.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/log/log_capture.h"
#include "shell/modal_manager.h"
#include "tests/shell/modal_fixture.h"

namespace shell_test {
namespace {

using shell::ModalManager;
constexpr const char* A = kLoading;
constexpr const char* B = kNote;

// How often each callback has run: the open and close callbacks of A and of B.
struct Calls {
  int openA = 0, closeA = 0, openB = 0, closeB = 0;
  // Lets a step compare all four counters at once; the stream operator below makes a mismatch
  // readable in the test output.
  bool operator==(const Calls&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Calls& c) {
  return out << "{openA " << c.openA << ", closeA " << c.closeA << ", openB " << c.openB
             << ", closeB " << c.closeB << "}";
}

class ModalInterleavingTest : public ModalTest {
 protected:
  Calls calls;

  // Compares the text, as one side is a std::string. Any name other than A is counted as B.
  int& open_count(const std::string& name) { return name == A ? calls.openA : calls.openB; }
  int& close_count(const std::string& name) { return name == A ? calls.closeA : calls.closeB; }
  // Builds an action and runs nothing yet, so the scenario table can be written before any modal
  // is opened. The action keeps only the pointer to the name, which must therefore outlive it, as
  // the constants do.
  std::function<void()> open(const char* name, bool backdrop = true) {
    return
        [=, this] { ModalManager::OpenModal(name, backdrop, [=, this] { ++open_count(name); }); };
  }
  std::function<void()> close(const char* name, bool backdrop = true) {
    return [=, this] {
      ModalManager::CloseModal(name, false, backdrop, [=, this] { ++close_count(name); });
    };
  }
};

// Every step acts, runs its frames, then checks the list, the blocker and the callbacks. An
// open takes 5 frames of loads and 31 of animation; an animated close 31 frames.
struct Step {
  std::function<void()> act;
  int frames;
  Names opened;
  bool blocker;
  Calls calls;
};

// The step lengths decide what a scenario can prove. In the ignored second close, the checks fall
// 5, 25 and 35 frames after the first close. That one ends at 31, while an animation restarted by
// the second close would last until 5 + 31 = 36 and fail the check at 35.
TEST_F(ModalInterleavingTest, OpensAndClosesInAnyOrderKeepListBlockerAndCallbacksRight) {
  // Runs both actions with no frame between them, so the second meets whatever state the first has
  // left within the same frame.
  auto both = [](std::function<void()> first, std::function<void()> second) {
    return [=] {
      first();
      second();
    };
  };
  auto idle = [] {};
  struct Scenario {
    const char* name;
    std::vector<Step> steps;
  };
  // In the first scenario the close comes at frame 2, before any entry is listed. The backdrop is
  // listed by frame 4 and the modal by frame 24. The open ends near frame 36, the postponed close
  // takes about 31 more, and so the last check, at frame 84, finds everything gone and each
  // callback run once.
  const std::vector<Scenario> scenarios = {
      {"close while the scenes load: done once the modal has opened",
       {{open(A), 2, {}, true, {}},
        {close(A), 2, {kBg}, true, {}},
        {idle, 20, {kBg, A}, true, {}},
        {idle, 60, {}, false, {1, 1, 0, 0}}}},
      {"close during the open animation",
       {{open(A), 15, {kBg, A}, false, {}},
        {close(A), 5, {kBg, A}, true, {}},
        {idle, 60, {}, false, {1, 1, 0, 0}}}},
      {"second close while closing is ignored and the blocker stays up",
       {{open(A), 60, {kBg, A}, false, {1, 0, 0, 0}},
        {close(A), 5, {kBg, A}, true, {1, 0, 0, 0}},
        {close(A), 20, {kBg, A}, true, {1, 0, 0, 0}},
        {idle, 10, {}, false, {1, 1, 0, 0}},
        {idle, 60, {}, false, {1, 1, 0, 0}}}},
      {"two closes in one frame, before the blocker has loaded",
       {{open(A), 60, {kBg, A}, false, {1, 0, 0, 0}},
        {both(close(A), close(A)), 20, {kBg, A}, true, {1, 0, 0, 0}},
        {idle, 60, {}, false, {1, 1, 0, 0}}}},
      {"two modals closed last first",
       {{open(A), 60, {kBg, A}, false, {1, 0, 0, 0}},
        {open(B), 60, {kBg, A, kBg, B}, false, {1, 0, 1, 0}},
        {close(B), 60, {kBg, A}, false, {1, 0, 1, 1}},
        {close(A), 60, {}, false, {1, 1, 1, 1}}}},
      {"two modals closed first first",
       {{open(A), 60, {kBg, A}, false, {1, 0, 0, 0}},
        {open(B), 60, {kBg, A, kBg, B}, false, {1, 0, 1, 0}},
        {close(A), 60, {kBg, B}, false, {1, 1, 1, 0}},
        {close(B), 60, {}, false, {1, 1, 1, 1}}}},
      // The blocker takes the first open's frames to load; the second open, asking while it
      // loads, goes on at once and so enters its backdrop and its modal first.
      {"both opened in one frame, then closed one after the other",
       {{both(open(A), open(B)), 60, {kBg, kBg, B, A}, false, {1, 0, 1, 0}},
        {close(A), 60, {kBg, B}, false, {1, 1, 1, 0}},
        {close(B), 60, {}, false, {1, 1, 1, 1}}}},
      {"the blocker stays up until the later of two overlapping closes is done",
       {{both(open(A), open(B)), 60, {kBg, kBg, B, A}, false, {1, 0, 1, 0}},
        {close(A), 10, {kBg, kBg, B, A}, true, {1, 0, 1, 0}},
        {close(B), 25, {kBg, B}, true, {1, 1, 1, 0}},
        {idle, 60, {}, false, {1, 1, 1, 1}}}},
      {"a modal without backdrop opened while a backdrop modal loads",
       {{open(A), 3, {kBg}, true, {}},
        {open(B, false), 60, {kBg, B, A}, false, {1, 0, 1, 0}},
        {close(B, false), 60, {kBg, A}, false, {1, 0, 1, 1}},
        {close(A), 60, {}, false, {1, 1, 1, 1}}}},
  };
  for (const Scenario& scenario : scenarios) {
    SCOPED_TRACE(scenario.name);
    // The previous scenario has finished all its closes, so no late callback can add to the
    // cleared counters.
    calls = {};
    for (std::size_t i = 0; i < scenario.steps.size(); ++i) {
      SCOPED_TRACE("step " + std::to_string(i + 1));
      const Step& s = scenario.steps[i];
      s.act();
      step(s.frames);
      EXPECT_EQ(opened(), s.opened);
      EXPECT_EQ(blocker_loaded(), s.blocker);
      EXPECT_EQ(calls, s.calls);
      // While the blocker is up, scenes may still be loading or unloading, and the list need not
      // match them. Once it is down, two kBg entries must mean two loaded backdrop scenes.
      if (!s.blocker) {
        EXPECT_EQ(loaded_count(kBg), std::count(s.opened.begin(), s.opened.end(), kBg))
            << "one backdrop scene per backdrop entry";
      }
    }
  }
}

}  // namespace
}  // namespace shell_test
