/*
 * Wraps the modal manager, the shared data store and the error log in the few steps the account
 * screens repeat, so that a screen chains callbacks instead of handling modals itself.
 */
#include "screens/account/account_flow.h"

#include <string>
#include <utility>

#include "api/error_proxy.h"
#include "engine/log/log.h"
#include "foundation/data_controller.h"
#include "shell/modal_manager.h"
#include "shell/modal_name.h"
#include "shell/notification.h"

namespace screens::account_flow {

void OpenLoading(std::function<void()> onOpen) {
  shell::ModalManager::OpenModal(shell::ModalName::Modal_Loading, true, std::move(onOpen));
}

void CloseLoading(std::function<void()> onClosed) {
  shell::ModalManager::CloseModal(shell::ModalName::Modal_Loading, false, true,
                                  std::move(onClosed));
}

void ShowNotification(std::string message, bool success) {
  // Stored before the modal opens, so that the new message is the current one when the modal looks
  // for it.
  Tavrix::DataController::Add(shell::Notification{std::move(message), success});
  shell::ModalManager::OpenModal(shell::ModalName::Modal_Notification, true);
}

API::ErrorProxy MissingEndpoint(std::string_view endpoint) {
  API::ErrorProxy error;
  error.statusCode = API::StatusCode::Unknown;
  // For example, "LoginAPI is not registered", which LogError then prints after the caller's
  // prefix.
  error.message = std::string(endpoint) + " is not registered";
  return error;
}

void LogError(std::string_view what, const API::ErrorProxy& error) {
  engine::log::error(std::string(what) + " (status " +
                     std::to_string(static_cast<int>(error.statusCode)) + "): " + error.message);
}

}  // namespace screens::account_flow
