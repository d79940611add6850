#pragma once

#include <stdexcept>
#include <string>

namespace backend {

// The database could not be reached or failed a statement (not a constraint: those are
// answers). The server answers 503 for it and tries again with the next request, so a
// database restarted under load needs no restart of the server.
class StoreError : public std::runtime_error {
 public:
  explicit StoreError(const std::string& what) : std::runtime_error(what) {}
};

}  // namespace backend
