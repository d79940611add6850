#pragma once

#include <string>

namespace shell {

// What the notification modal shows; a screen stores it in the data store before opening it.
struct Notification {
  std::string message;
};

}  // namespace shell
