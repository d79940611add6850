/*
 * Creates the folder if it is missing, then checks what stands at the path in either case,
 * reporting the reason for a refusal through `error`.
 */
#include "backend/private_folder.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace backend {

bool PrivateFolder::Prepare(const std::filesystem::path& folder, std::string* error) {
  auto fail = [&](std::string text) {
    if (error) *error = std::move(text);
    return false;
  };
  std::error_code ec;
  if (!std::filesystem::exists(folder, ec)) {
    if (folder.has_parent_path()) std::filesystem::create_directories(folder.parent_path(), ec);
    // EEXIST passes because another process may have made the folder since the check above; the
    // stat below then judges it like any other.
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
      return fail("cannot create the folder " + folder.string() + ": " + std::strerror(errno));
  }
  struct stat info {};
  if (::stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
    return fail(folder.string() + " is not a folder");
  if (info.st_mode & S_IWOTH) {
    char mode[8];
    std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(info.st_mode & 07777));
    return fail("refusing the folder " + folder.string() + ": anyone may write to it (mode " +
                mode + "); use a folder of your own");
  }
  return true;
}

}  // namespace backend
