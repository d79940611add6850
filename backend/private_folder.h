#pragma once

#include <filesystem>
#include <string>

namespace backend {

// A folder for the server's own files (the database, the key, the outbox). One the server
// makes is owner-only (0700). One that exists keeps its mode, since it may be shared on
// purpose, but a folder anyone may write to is refused: others could swap the files in it.
class PrivateFolder {
 public:
  static bool Prepare(const std::filesystem::path& folder, std::string* error);
};

}  // namespace backend
