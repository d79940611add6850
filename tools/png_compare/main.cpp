// Compares screenshots taken before and after a renderer change: two PNG files, or two folders
// whose PNG files are paired by their path inside the folder. Each pair must be the same size
// and apart by at most --max-level levels in any channel (2 by default).
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/media/load_texture.h"
#include "engine/render/image_difference.h"

namespace {

namespace fs = std::filesystem;

// Status 2 marks a run that compared nothing, apart from status 1 for pictures that failed.
int usage() {
  std::fprintf(stderr,
               "usage: png_compare BEFORE AFTER [--max-level N]\n"
               "  BEFORE and AFTER are PNG files, or folders of them paired by relative path\n");
  return 2;
}

// 0: within the limit, 1: apart or unreadable.
int compare(const fs::path& before, const fs::path& after, const std::string& label, int limit) {
  const auto a = engine::load_texture(before);
  const auto b = engine::load_texture(after);
  if (!a || !b || a->empty() || b->empty()) {
    std::printf("%s: could not be read\n", label.c_str());
    return 1;
  }
  if (a->width != b->width || a->height != b->height) {
    std::printf("%s: sizes differ (%dx%d against %dx%d)\n", label.c_str(), a->width, a->height,
                b->width, b->height);
    return 1;
  }
  const auto d = engine::ImageDifference::between(a->rgba.data(), a->width * 4, b->rgba.data(),
                                                  b->width * 4, a->width, a->height);
  // The largest difference decides, not the number of differing pixels: with a limit of 2, a whole
  // picture off by 2 passes while a single pixel off by 3 fails.
  const bool ok = d.max_level <= limit;
  std::printf("%s: %s, max level %d", label.c_str(), ok ? "ok" : "TOO FAR APART", d.max_level);
  // Printed for passing pairs too, so differences within the limit still show up in the report.
  if (d.pixels_differing > 0)
    std::printf(" first at (%d, %d), %zu of %d pixels differ", d.worst_x, d.worst_y,
                d.pixels_differing, a->width * a->height);
  std::printf("\n");
  return ok ? 0 : 1;
}

}  // namespace

// Compares a single pair directly, or pairs each PNG under the first folder with the same relative
// path under the second. The exit status is 0 when all compared pairs are within the limit, 1 when
// at least one fails, and 2 for bad arguments or a folder without PNG files.
int main(int argc, char** argv) {
  std::vector<std::string> paths;
  int limit = 2;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // A trailing --max-level with no value fails this test and reaches the next branch, where its
    // leading dash leads to usage().
    if (arg == "--max-level" && i + 1 < argc) {
      limit = std::atoi(argv[++i]);
    } else if (!arg.empty() && arg[0] == '-') {
      return usage();
    } else {
      paths.push_back(arg);
    }
  }
  if (paths.size() != 2 || limit < 0) return usage();
  const fs::path before = paths[0], after = paths[1];
  std::error_code ec;
  if (!fs::is_directory(before, ec)) return compare(before, after, before.string(), limit);

  std::vector<fs::path> files;
  for (const auto& entry : fs::recursive_directory_iterator(before, ec))
    if (entry.is_regular_file() && entry.path().extension() == ".png")
      files.push_back(fs::relative(entry.path(), before));
  // Directory iteration has no specified order; sorting keeps the report the same from run to run.
  std::sort(files.begin(), files.end());
  // Finding nothing is an error, since otherwise a wrong folder would count as zero failures and
  // pass.
  if (files.empty()) {
    std::fprintf(stderr, "no PNG files under %s\n", before.string().c_str());
    return 2;
  }
  int failed = 0;
  // compare() returns 1 for a failed pair, so the sum is the number of failures. The loop carries
  // on after a failure to give each pair its own line.
  for (const fs::path& rel : files)
    failed += compare(before / rel, after / rel, rel.string(), limit);
  std::printf("%zu pairs, %d over the limit of %d levels\n", files.size(), failed, limit);
  return failed == 0 ? 0 : 1;
}
