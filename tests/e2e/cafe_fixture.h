#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/ar/scripted_image_tracker.h"
#include "rewards/modal_rewards.h"
#include "tests/shell/shell_fixture.h"

namespace cafe_test {

inline const std::string kCafe = "Game_Cafe:CafeCanvas/SafeArea/Content/";
inline const char* const kCards[] = {"xicara", "bule", "grao"};

// The café game on the headless harness with the managers booted: the camera is a scripted
// tracker over the three cards, reported at each frame, so cards come into view and move
// exactly when the test says.
class CafeTest : public shell_test::ShellTest {
 protected:
  CafeTest();
  ~CafeTest() override;

  bool Until(const std::function<bool()>& done, int frames = 900);
  // Loads the café scene from wherever the game is and waits for its fade-in.
  void OpenCafe();
  // Shows the three cards apart, so each piece is dealt a word; returns card name by word.
  std::vector<std::string> ShowCardsApart();
  // Lays the cards in a column in word order, edge to edge and turned alike (the first turned
  // `misalign` degrees), and waits for the pieces to settle on them (two seconds of glide).
  void LayInOrder(const std::vector<std::string>& byWord, float misalign = 0,
                  int glideFrames = 120);
  bool Solved();
  // Waits for the modal, closes it with its button and waits until it has gone.
  void CloseModal(const std::string& modal);
  bool Screenshot(const std::string& name);
  static bool AllCafeRewardsUnlocked();
  static bool AnyCafeRewardUnlocked();

  engine::ScriptedImageTracker* scripted = nullptr;
  // Taken when the reward modal's scene first shows: what it shows and whether every café
  // reward was already unlocked then.
  std::vector<ModalRewards> rewardsShown;
  std::vector<bool> unlockedWhenShown;

 private:
  bool waitingForClose_ = false;
};

}  // namespace cafe_test
