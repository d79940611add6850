#pragma once

#include <filesystem>
#include <optional>

namespace engine {

// The player's pictures folder, where saved prints and exported sticker packs go. Resolved
// once, on first use: the folder the platform was configured with (tests point it at a
// temporary folder), else $XDG_PICTURES_DIR when it is an absolute path, else what
// `xdg-user-dir PICTURES` answers (run with an argument vector, never a shell) unless that
// is the home folder itself (its answer for a folder nobody set), else ~/Pictures. The folder is
// not created here; writers create what they write into.
class PicturesFolder {
 public:
  explicit PicturesFolder(std::optional<std::filesystem::path> configured = std::nullopt)
      : configured_(std::move(configured)) {}

  const std::filesystem::path& path();

  // The answer of `xdg-user-dir PICTURES`, or nothing when it cannot be had or is not an
  // absolute path.
  static std::optional<std::filesystem::path> ask_xdg_user_dir();

 private:
  std::optional<std::filesystem::path> configured_;
  std::optional<std::filesystem::path> resolved_;
};

}  // namespace engine
