#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/json/json.h"

namespace engine {

// Data assets and other files by relative path, looked up in an ordered list of root
// directories (the source tree's assets, then the generated ones); the first root holding the
// file wins.
//
// Paths are outside input and are refused, with a warning, when they could leave a root:
// absolute paths, "." or ".." segments, empty segments, backslashes and NUL bytes.
class Resources {
 public:
  // Files larger than this are refused rather than read whole into memory.
  static constexpr std::uintmax_t kMaxFileBytes = 512ull * 1024 * 1024;

  explicit Resources(std::vector<std::filesystem::path> roots);

  // "GameDesign/Speed" reads "<root>/GameDesign/Speed.json"; an explicit ".json" is accepted.
  // Invalid JSON gives an error line naming the file; a missing file warns only when asked.
  std::optional<Json> load_json(std::string_view path, bool warn_missing = true) const;
  std::optional<std::string> read_text(std::string_view path) const;
  std::optional<std::vector<std::uint8_t>> read_bytes(std::string_view path) const;

  // The regular file that `path` names in the first root that holds it.
  std::optional<std::filesystem::path> resolve(std::string_view path) const;
  bool exists(std::string_view path) const;

  const std::vector<std::filesystem::path>& roots() const { return roots_; }

  // True when `path` is a relative path that stays inside whatever root it is joined to.
  static bool is_safe_path(std::string_view path);

 private:
  std::optional<std::filesystem::path> find(std::string_view path) const;
  static std::optional<std::string> read_file(const std::filesystem::path& file);

  std::vector<std::filesystem::path> roots_;
};

}  // namespace engine
