#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Values such as the sign-in token, kept apart from the settings database and from the log.
//
// The file is readable by its owner only (mode 0600, restored when found looser) and replaced
// atomically on every change, so a crash leaves either the old or the new contents. Values are
// stored base64-encoded; that only keeps them out of a text search of the disk and is no
// protection: the protection is the file mode. Log lines may name a key, never a value.
class SecretStore {
 public:
  // An empty path keeps the values in memory only.
  explicit SecretStore(std::filesystem::path file);

  bool has(std::string_view key) const;
  std::optional<std::string> get(std::string_view key) const;

  // Both return false when the file could not be written; the change still holds for this run.
  bool set(std::string_view key, std::string_view value);
  bool remove(std::string_view key);

  const std::filesystem::path& path() const { return file_; }

 private:
  void load();
  bool persist() const;
  void move_unreadable_file_aside() const;
  void remove_stale_temp_files() const;

  std::filesystem::path file_;
  std::map<std::string, std::string, std::less<>> values_;
};

}  // namespace engine
