#pragma once

namespace shell {

// Names of the modal scenes, loaded additively over the current screen. `None` is also the
// name a modal controller holds while it holds no modal.
struct ModalName {
  static constexpr const char* None = "None";
  static constexpr const char* Modal_Background = "Modal_Background";
  static constexpr const char* Modal_Notification = "Modal_Notification";
  static constexpr const char* Modal_Loading = "Modal_Loading";
  static constexpr const char* Modal_Reward = "Modal_Reward";
  static constexpr const char* Modal_WrongAnswer = "Modal_WrongAnswer";
};

}  // namespace shell
