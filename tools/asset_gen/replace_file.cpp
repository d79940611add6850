/*
 * Fills a sibling file with a .part suffix through the callback and renames it over the target
 * only once writing, flushing and closing have all succeeded.
 */
#include "tools/asset_gen/replace_file.h"

#include <system_error>

#include "engine/log/log.h"

namespace asset_gen {

bool replace_file(const std::filesystem::path& path, const std::function<bool(std::FILE*)>& write) {
  std::error_code ec;
  std::filesystem::create_directories(path.parent_path(), ec);
  const std::filesystem::path tmp = path.string() + ".part";
  bool ok = false;
  if (std::FILE* file = std::fopen(tmp.c_str(), "wb")) {
    ok = write && write(file);
    // Buffered bytes may fail to reach the disk only here or at the close, for example when it is
    // full, so both results count.
    if (std::fflush(file) != 0) ok = false;
    if (std::fclose(file) != 0) ok = false;
  }
  if (ok) std::filesystem::rename(tmp, path, ec);
  if (!ok || ec) {
    std::filesystem::remove(tmp, ec);
    engine::log::error("asset_gen: could not write " + path.string());
    return false;
  }
  return true;
}

}  // namespace asset_gen
