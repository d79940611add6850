#pragma once

#include <atomic>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace backend {

// Where the server "sends" e-mails: one file per message in a folder, readable by its owner
// only, written whole (under a temporary name, then renamed) so a reader never sees half.
// File names carry a time and a counter, never the address.
class Outbox {
 public:
  explicit Outbox(std::filesystem::path folder);

  // Creates the folder (owner-only) when missing; false with `error` set when it cannot, or
  // when anyone may write to it.
  bool Prepare(std::string* error) const;
  // The written file, or nothing when it could not be written.
  std::optional<std::filesystem::path> Send(std::string_view to, std::string_view subject,
                                            std::string_view body, std::string_view date);

  const std::filesystem::path& folder() const { return folder_; }

 private:
  std::filesystem::path folder_;
  std::atomic<unsigned> counter_{0};
};

}  // namespace backend
