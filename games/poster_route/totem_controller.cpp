/*
 * Judges scanned posters against the stored character's route and moves the player along it. On
 * start the callbacks go to the UI, then a waiting ScanData is judged by OnScan, or the poster due
 * next is shown. A correct scan leads to character selection, a quiz or, at the last index, the
 * final reward. Progress is read from the stored settings each time it is needed, so a step must
 * write its new index before any screen is built from it. Modals get their content through the
 * data store, filled just before they open.
 */
#include "games/poster_route/totem_controller.h"

#include "engine/log/log.h"
#include "engine/platform/platform.h"
#include "foundation/data_controller.h"
#include "games/poster_route/question_ui.h"
#include "games/poster_route/scan_data.h"
#include "games/poster_route/totem_ui.h"
#include "rewards/all_rewards.h"
#include "rewards/modal_rewards.h"
#include "shell/fade_manager.h"
#include "shell/modal_manager.h"
#include "shell/modal_name.h"
#include "shell/notification.h"
#include "shell/scene_name.h"
#include "shell/swipe.h"

namespace {

constexpr const char* kRouteDone =
    "PARABÉNS!\n\nVOCÊ CONCLUIU ESTA ROTA. AGORA JOGUE COM OUTROS PERSONAGENS PARA DESBLOQUEAR "
    "NOVOS STICKERS.";
constexpr const char* kWrongPoster = "PÔSTER INCORRETO!";
constexpr const char* kDataBroken = "NÃO FOI POSSÍVEL CARREGAR A ROTA. TENTE NOVAMENTE MAIS TARDE.";

// Null without a platform: reads then give 0 and writes are dropped, so the controller behaves as
// if Morvain stood at the start of the route.
engine::StoredSettings* settings() {
  return engine::Platform::exists() ? &engine::Platform::current().settings() : nullptr;
}

std::int32_t read_int(const std::string& key) {
  auto* s = settings();
  return s ? s->get_int(key, 0) : 0;
}

void write_int(const std::string& key, std::int32_t value) {
  if (auto* s = settings()) s->set_int(key, value);
}

// A modal's close action that runs only the first time: a close pressed twice in one frame
// must not advance the route twice.
std::function<void()> once(std::function<void()> action) {
  // The flag sits behind a shared_ptr because std::function may be copied, and all copies must see
  // the same "already run" state. It is set before the action runs, so a close triggered from
  // inside the action does nothing either.
  auto done = std::make_shared<bool>(false);
  return [done, action = std::move(action)] {
    if (*done) return;
    *done = true;
    if (action) action();
  };
}

void load_route_scene(const std::string& scene) {
  shell::FadeManager::LoadScene(scene, engine::LoadMode::Single, {}, {}, 0.5f, 0.5f, false);
}

}  // namespace

// The value under this key is the character's route index, not a number of answers: "1-Questions"
// holding 2 means that character 1 is due at route[2].
std::string TotemController::QuestionsKey(int character) {
  return std::to_string(character) + "-Questions";
}

void TotemController::on_start() {
  TotemSelectCharacterUI_Parameters p;
  p.OnMorvainButtonClick = [this] { OnMorvainButtonClick(); };
  p.OnTeshkoButtonClick = [this] { OnTeshkoButtonClick(); };
  p.OnPyrelleButtonClick = [this] { OnPyrelleButtonClick(); };
  p.OnSelectCharacterButtonClick = [this] { OnSelectCharacterButtonClick(); };
  p.OnOpenScanButtonClick = [this] { OnOpenScanButtonClick(); };
  p.OnAnswerButtonClick = [this](bool correct) { OnAnswerButtonClick(correct); };
  p.OnScan = [this](std::int32_t totem) { OnScan(totem); };
  p.OnExitButtonClick = [this] { OnExitButtonClick(); };
  // The UI needs the questions to connect their answer buttons; the controller keeps its own list
  // for OpenQuiz.
  p.allQuestions = allQuestions;
  // Runs before the data check so that the exit button works even when the route cannot be played.
  if (totemUI) totemUI->Initialize(std::move(p));
  if (!totemUI || !dataErrors.empty()) {
    if (!totemUI) engine::log::error("TotemController: totemUI is not set");
    for (const auto& e : dataErrors) engine::log::error("poster route data: " + e);
    // The route cannot be judged against broken tables: say so and lead back to the menu.
    ShowNotification(kDataBroken, [] { load_route_scene(shell::SceneName::MainMenu); });
    return;
  }
  if (Tavrix::DataController::Exist<ScanData>()) {
    const std::int32_t totem = Tavrix::DataController::Get<ScanData>().totemNumber;
    // The number is copied out first and the entry then removed, so coming back to this scene
    // later does not judge the same scan again.
    Tavrix::DataController::Remove<ScanData>();
    OnScan(totem);
  } else {
    GoToNextPoster(true);
  }
}

// Also sets the character's route index back to 0, so tapping a character, even the one already
// chosen, starts that route afresh.
void TotemController::SelectCharacter(int character) {
  write_int(kCurrentCharacterKey, character);
  write_int(QuestionsKey(character), 0);
}

void TotemController::OnMorvainButtonClick() {
  SelectCharacter(0);
}
void TotemController::OnTeshkoButtonClick() {
  SelectCharacter(1);
}
void TotemController::OnPyrelleButtonClick() {
  SelectCharacter(2);
}

// Confirming the choice completes poster 1: the index goes from 0 to 1 and the next screen names
// route[1]. The order matters, because GoToNextPoster reads the stored index.
void TotemController::OnSelectCharacterButtonClick() {
  OnCompletePoster();
  GoToNextPoster(false);
}

// Advances whichever character is stored now, so the character must be chosen before this is
// called. There is no upper limit here; GetCurrentTotem handles an index past the route.
void TotemController::OnCompletePoster() {
  const std::string key = QuestionsKey(CurrentCharacter());
  write_int(key, read_int(key) + 1);
}

void TotemController::GoToNextPoster(bool immediate) {
  if (!totemUI) return;
  totemUI->SetTextboxMessage(GetCurrentTotem());
  totemUI->SelectScreen(TotemScreen::GoToPoster, immediate);
  totemUI->CloseAllQuestions();
}

// Checks the stored value against both the character count and the loaded routes, so a result
// other than 0 is a valid index into characterRoutes. The fallback 0 is valid only if that list is
// not empty, which callers must check themselves.
int TotemController::CurrentCharacter() const {
  const std::int32_t c = read_int(kCurrentCharacterKey);
  if (c >= 0 && c < kCharacterCount && c < static_cast<int>(allRoutes.characterRoutes.size()))
    return c;
  engine::log::warning("poster route: stored character " + std::to_string(c) +
                       " is not a character; Morvain is used");
  return 0;
}

std::int32_t TotemController::GetCurrentRouteIndex() const {
  return read_int(QuestionsKey(CurrentCharacter()));
}

std::int32_t TotemController::GetCurrentTotem() const {
  // Must come before the lookup below: with no routes, CurrentCharacter still returns 0, which
  // would index an empty list.
  if (allRoutes.characterRoutes.empty()) return 1;
  const auto& route = allRoutes.characterRoutes[CurrentCharacter()].route;
  const std::int32_t i = GetCurrentRouteIndex();
  // For a route of four posters, indexes 0 to 3 are looked up directly; a stored 4 or -1 falls
  // through to the last poster.
  if (i >= 0 && i < static_cast<std::int32_t>(route.size())) return route[i];
  // A stored index past the route (edited settings): the route's last poster ends it.
  engine::log::warning("poster route: stored route index " + std::to_string(i) +
                       " is outside the route");
  return route.empty() ? 1 : route.back();
}

void TotemController::OnOpenScanButtonClick() {
  // A development run skips the scanning scene and judges the poster that is due, so the scan
  // counts as correct.
  if (engine::Platform::exists() && engine::Platform::current().app().is_development()) {
    OnScan(GetCurrentTotem());
    return;
  }
  load_route_scene(shell::SceneName::Game_TotemScan);
}

// Entry point for a scan from the data store, from a development run or from the UI callback. The
// poster number is kept in currentTotem because OnAnswerButtonClick later needs it to pick the
// reward.
void TotemController::OnScan(std::int32_t totem) {
  engine::log::info("On scan: " + std::to_string(totem));
  currentTotem = totem;
  // Read before the keys are deleted below. Afterwards the stored character reads as 0, and poster
  // 8 would give reward 2 to a player of character 1 or 2, who should get 5 or 8.
  const int c = CurrentCharacter();
  if (GetCurrentTotem() != currentTotem) {
    engine::log::info("É o totem errado");
    if (totemUI) {
      totemUI->SetTextboxMessage(GetCurrentTotem());
      totemUI->SelectScreen(TotemScreen::GoToPoster, true);
    }
    ShowNotification(kWrongPoster);
    return;
  }
  engine::log::info("É o totem correto");
  // With kLastRouteIndex at 3, indexes 0, 1 and 2 continue the route and 3 finishes it.
  if (GetCurrentRouteIndex() < kLastRouteIndex) {
    engine::log::info("Rota em andamento");
    if (totem == 1) {
      engine::log::info("Seleção de personagem");
      if (totemUI) totemUI->SelectScreen(TotemScreen::SelectCharacter, true);
      // Stores Morvain as the choice in advance, matching the button highlighted by
      // TotemUI::Initialize, so confirming without tapping a character works.
      OnMorvainButtonClick();
    } else {
      engine::log::info("Open quiz");
      OpenQuiz(true);
    }
    return;
  }
  engine::log::info("Rota Concluida");
  // Clears every character's index, not just the current one's, so whichever character is played
  // next begins at index 0.
  if (auto* s = settings()) {
    s->delete_key(kCurrentCharacterKey);
    for (int i = 0; i < kCharacterCount; ++i) s->delete_key(QuestionsKey(i));
  }
  Tavrix::DataController::Remove<ScanData>();
  if (totemUI) totemUI->SelectScreen(TotemScreen::SelectCharacter, true);
  Tavrix::DataController::Add(ModalRewards{GetRewardsByTotem(currentTotem, c)});
  // The closing message waits for the reward modal to close; ShowNotification stores its own data
  // at that point.
  shell::ModalManager::OpenModal(shell::ModalName::Modal_Reward, true, {},
                                 once([] { ShowNotification(kRouteDone, {}, true); }));
}

// Looks the question up by character and route index, the same pair that chose the poster. Index 0
// has no question, as poster 1 leads to character selection instead.
void TotemController::OpenQuiz(bool immediate) {
  const int c = CurrentCharacter();
  const std::int32_t i = GetCurrentRouteIndex();
  QuestionUI* question = nullptr;
  if (c < static_cast<int>(allQuestions.characterQuestions.size())) {
    const auto& list = allQuestions.characterQuestions[c].questions;
    // The entry itself may be null, so the check below covers both a short list and an empty slot.
    // TotemUI::OpenQuestion ignores a null question.
    if (i >= 0 && i < static_cast<std::int32_t>(list.size())) question = list[i];
  }
  if (!question)
    engine::log::error("poster route: no question " + std::to_string(i) + " for character " +
                       std::to_string(c));
  if (!totemUI) return;
  totemUI->SelectScreen(TotemScreen::Quiz, immediate);
  totemUI->OpenQuestion(question);
}

// Turns a poster into one index k used for the sticker, the animated sticker and the digital print
// alike. Posters 2 to 7 have a fixed k, while poster 8 depends on the character, so together they
// reach each index from 0 to 8 once. Poster 1 has no case and yields an empty list.
std::vector<ModalReward> TotemController::GetRewardsByTotem(std::int32_t totem,
                                                            std::int32_t currentCharacter) {
  int k = -1;
  switch (totem) {
    case 2:
      k = 6;
      break;
    case 3:
      k = 3;
      break;
    case 4:
      k = 7;
      break;
    case 5:
      k = 1;
      break;
    case 6:
      k = 4;
      break;
    case 7:
      k = 0;
      break;
    case 8:
      if (currentCharacter == 0) k = 2;
      if (currentCharacter == 1) k = 5;
      if (currentCharacter == 2) k = 8;
      break;
    default:
      break;
  }
  std::vector<ModalReward> rewards;
  if (k < 0) {
    engine::log::info("Erro Aqui");
    return rewards;
  }
  if (!allRewards) {
    engine::log::error("TotemController: allRewards is not set; nothing unlocked");
    return rewards;
  }
  // Building this list is what unlocks the rewards: each Save call sets the stored flag and
  // returns the picture to show.
  rewards.push_back({ModalRewardType::Wallpaper, allRewards->SaveDigitalPrint(k), nullptr});
  rewards.push_back({ModalRewardType::Sticker, allRewards->SaveSticker(k), nullptr});
  std::shared_ptr<engine::VideoClip> video;
  // The clip list may be shorter than the sticker lists; the reward is then added with a null
  // clip.
  if (k < static_cast<int>(allRewards->videos.size())) video = allRewards->videos[k].video();
  rewards.push_back({ModalRewardType::AnimatedSticker, allRewards->SaveAnimatedSticker(k), video});
  return rewards;
}

void TotemController::OnAnswerButtonClick(bool isCorrectAnswer) {
  if (isCorrectAnswer) {
    const int c = CurrentCharacter();
    // Rewards are unlocked as soon as the answer is given, but the route index moves only when the
    // modal closes. Leaving in between keeps the reward and leaves the same poster due.
    Tavrix::DataController::Add(ModalRewards{GetRewardsByTotem(currentTotem, c)});
    // Wrapped in once because OnCompletePoster adds one per call: a second run would take index 1
    // to 3 and skip a poster.
    shell::ModalManager::OpenModal(shell::ModalName::Modal_Reward, true, {}, once([this] {
                                     OnCompletePoster();
                                     GoToNextPoster(false);
                                   }));
    return;
  }
  // A wrong answer changes neither the stored index nor the rewards; the swipes go back to their
  // first screen so the question can be tried again.
  shell::ModalManager::OpenModal(shell::ModalName::Modal_WrongAnswer, true, {}, [this] {
    for (shell::Swipe* swipe : quizSwipes)
      if (swipe) swipe->GoToInitialScreen(false);
  });
}

void TotemController::OnExitButtonClick() {
  load_route_scene(shell::SceneName::MainMenu);
}

// The notification is stored before the modal opens, since OpenModal is not given the message
// itself. An empty onClose means nothing follows the close.
void TotemController::ShowNotification(const std::string& message, std::function<void()> onClose,
                                       bool success) {
  Tavrix::DataController::Add(shell::Notification{message, success});
  shell::ModalManager::OpenModal(shell::ModalName::Modal_Notification, true, {},
                                 std::move(onClose));
}
