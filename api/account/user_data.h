#pragma once

#include <cstdint>
#include <string>

#include "api/account/user_proxy.h"

namespace API {

// The signed-in player as the screens keep it in the typed data store: a copied value.
class UserData {
 public:
  UserData() = default;
  explicit UserData(const UserProxy& proxy);

  std::int32_t id = 0;
  std::string name;
  std::string email;
  std::string phone;

  bool operator==(const UserData&) const = default;
};

}  // namespace API
