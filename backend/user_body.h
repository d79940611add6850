#pragma once

#include <string>

#include "backend/stored_user.h"

namespace backend {

// The account as the game reads it ({"id", "name", "email", "phone"}, never the password's
// hash), written straight to JSON text: every `GET /users/me` answers one, and building a
// document only to print it cost as much as the database's part of the request.
class UserBody {
 public:
  // The same text the general JSON writer gives for the object, byte for byte; a text field
  // that is not valid UTF-8 is left to that writer, which replaces what it cannot read.
  static std::string Write(const StoredUser& user);
};

}  // namespace backend
