#pragma once

#include <functional>
#include <string>
#include <vector>

#include "tests/shell/shell_fixture.h"

namespace engine {
class Canvas;
}

namespace shell_test {

using Names = std::vector<std::string>;
inline constexpr const char* kBg = "Modal_Background";
inline constexpr const char* kLoading = "Modal_Loading";
inline constexpr const char* kNote = "Modal_Notification";

// The managers running over an empty screen, plus two probe scenes: "TwoCanvasModal" (a
// modal whose scene holds two canvases) and "Screen" (a screen canvas of order 7).
class ModalTest : public ShellTest {
 protected:
  void SetUp() override;

  // Opens (or closes) with the backdrop and runs frames until the callback came.
  void open_and_settle(const std::string& name, std::function<void()> onComplete = {});
  void close_and_settle(const std::string& name, std::function<void()> onClose = {});
  bool blocker_wanted() const;
  engine::Canvas* canvas(const std::string& path);
};

}  // namespace shell_test
