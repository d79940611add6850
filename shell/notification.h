#pragma once

#include <string>

namespace shell {

// What the notification modal shows; a screen stores it in the data store before opening it.
struct Notification {
  std::string message;
  // Good news (saved, exported, a game finished): shown with the success badge rather than
  // the warning one.
  bool success = false;
};

}  // namespace shell
