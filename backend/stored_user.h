#pragma once

#include <cstdint>
#include <string>

namespace backend {

// One account row.
struct StoredUser {
  std::int64_t id = 0;
  std::string name;
  std::string phone;
  std::string email;
  std::string password_hash;
};

}  // namespace backend
