/*
 * Writes and lists .zip files through libzip. Adding a file only registers it; zip_close reads the
 * files and writes the archive, so the files must stay in place until write_zip returns.
 */
#include "engine/plugins/zip_archive.h"

#include <zip.h>

namespace engine {

bool write_zip(const std::filesystem::path& zip_file,
               const std::vector<std::filesystem::path>& files, std::string& why) {
  int error = 0;
  zip_t* archive = zip_open(zip_file.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  if (!archive) {
    zip_error_t e;
    zip_error_init_with_code(&e, error);
    why = "cannot create " + zip_file.string() + ": " + zip_error_strerror(&e);
    zip_error_fini(&e);
    return false;
  }
  for (const auto& file : files) {
    zip_source_t* source = zip_source_file(archive, file.c_str(), 0, -1);
    // A successful add hands the source to the archive, so it is freed here only on failure. Two
    // files with the same name make the second add fail.
    if (!source || zip_file_add(archive, file.filename().c_str(), source, ZIP_FL_ENC_UTF_8) < 0) {
      if (source) zip_source_free(source);
      why = "cannot add " + file.filename().string() + ": " + zip_strerror(archive);
      zip_discard(archive);
      return false;
    }
  }
  if (zip_close(archive) != 0) {
    why = "cannot write " + zip_file.string() + ": " + zip_strerror(archive);
    // A failed zip_close leaves the archive open, so it still has to be discarded.
    zip_discard(archive);
    return false;
  }
  return true;
}

std::vector<std::string> zip_entries(const std::filesystem::path& zip_file) {
  std::vector<std::string> names;
  int error = 0;
  zip_t* archive = zip_open(zip_file.c_str(), ZIP_RDONLY, &error);
  if (!archive) return names;
  const zip_int64_t n = zip_get_num_entries(archive, 0);
  for (zip_int64_t i = 0; i < n; ++i)
    if (const char* name = zip_get_name(archive, static_cast<zip_uint64_t>(i), 0))
      names.emplace_back(name);
  // The names were copied above, because libzip's pointers end with the archive.
  zip_discard(archive);
  return names;
}

}  // namespace engine
