#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace API {
class ErrorProxy;
}

// The steps every account screen shares: requests run behind the loading modal, and what the
// player is told opens only once that modal has closed.
namespace screens::account_flow {

// Opens "Modal_Loading" with its backdrop; `onOpen` (the request) runs when it is open.
void OpenLoading(std::function<void()> onOpen);
// Closes "Modal_Loading"; `onClosed` runs once its scenes are going and input is free again.
void CloseLoading(std::function<void()> onClosed);
// Stores the message as the current Notification and opens "Modal_Notification".
void ShowNotification(std::string message, bool success = false);
// An endpoint the registry does not hold: reported like a failed request, so the screen
// still closes its loading modal and tells the player.
API::ErrorProxy MissingEndpoint(std::string_view endpoint);

// The backend's message goes to the error log, prefixed with what failed. The message is the
// server's or the transport's wording, which never carries the request's secrets.
void LogError(std::string_view what, const API::ErrorProxy& error);

}  // namespace screens::account_flow
