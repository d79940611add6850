#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/ar/scripted_image_tracker.h"
#include "rewards/modal_rewards.h"
#include "tests/shell/shell_fixture.h"

namespace shell {
class Swipe;
}

namespace poster_route_test {

inline const std::string kRoute = "Game_Totem_Swipe:TotemCanvas/SafeArea/Content/";
inline const std::string kScreens = kRoute + "Screens/";
inline const std::string kScan = "Game_TotemScan:TotemScanCanvas/SafeArea/Content/";

// The poster route on the headless harness with the managers booted and no account server:
// the camera is a scripted tracker over the eight posters, reported synchronously at each
// frame, so a poster "comes into view" exactly when the test says.
class PosterRouteTest : public shell_test::ShellTest {
 protected:
  PosterRouteTest();
  void Prepare();
  ~PosterRouteTest() override;

  // Loads the route scene and waits until its first screen has faded in.
  void OpenRoute();
  bool Until(const std::function<bool()>& done, int frames = 900);
  bool ShowsScreen(const std::string& screen);
  bool Press(const std::string& path);
  std::string Message();
  // Opens the scanner from the go-to-poster screen, shows `poster` after the grace and waits
  // for the route scene to come back.
  void Scan(int poster);
  void ChooseCharacter(const std::string& name);
  // The question of `character` at `routeIndex`, and its carousel.
  static std::string QuestionPath(const std::string& character, int routeIndex);
  shell::Swipe* QuizCarousel(const std::string& character, int routeIndex);
  // The carousel is on `page` and its view at rest there.
  bool CarouselRestsOn(const std::string& character, int routeIndex, int page);
  // Presses answer `n` (1-based) of the open question of `character` at `routeIndex`, turning
  // to the answers page first when the question page shows.
  void Answer(const std::string& character, int routeIndex, int n);
  int CorrectAnswer(const std::string& character, int routeIndex);
  // Waits for the modal to be open, closes it with its button and waits until it is gone.
  void CloseModal(const std::string& modal);
  int Stored(const std::string& key);
  bool HasKey(const std::string& key);
  std::string NotificationText();
  bool Screenshot(const std::string& name);
  // Quits and starts the game again on the same data, as a relaunch would, booted as before.
  void RestartGame();

  engine::ScriptedImageTracker* scripted = nullptr;
  // The reward lists each reward modal was opened with, in order.
  std::vector<ModalRewards> rewardsShown;
  std::optional<ModalRewards> lastRewards;
};

}  // namespace poster_route_test
