// asset_gen: draws every picture of the game into a folder. Run by the build; see the README's
// "Generated art" section.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/log/log.h"
#include "tools/asset_gen/catalogue.h"
#include "tools/asset_gen/generator.h"
#include "tools/asset_gen/text_renderer.h"

namespace {

// Returns the exit code for a bad command line, so main can return it directly; 1 is kept for a
// run that failed.
int usage() {
  std::fprintf(stderr,
               "usage: asset_gen --out DIR [--only PREFIX]... [--threads N] [--font-dir DIR]\n"
               "       asset_gen --list\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  asset_gen::GeneratorOptions options;
  bool list = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    // An option that needs a value but comes last matches no branch and ends in usage().
    const bool has_value = i + 1 < argc;
    if (arg == "--out" && has_value) {
      options.out_dir = argv[++i];
    } else if (arg == "--only" && has_value) {
      options.only.emplace_back(argv[++i]);
    } else if (arg == "--threads" && has_value) {
      // Text that is not a number gives 0, which means one thread per core.
      options.threads = std::atoi(argv[++i]);
    } else if (arg == "--font-dir" && has_value) {
      // Takes effect during parsing, before the catalogue is built or anything is drawn.
      asset_gen::TextRenderer::instance().set_font_dir(argv[++i]);
    } else if (arg == "--list") {
      list = true;
    } else {
      return usage();
    }
  }
  const auto jobs = asset_gen::asset_catalogue();
  // Checked before the output folder, so --list works without --out.
  if (list) {
    for (const auto& job : jobs) std::printf("%s %dx%d\n", job.path.c_str(), job.width, job.height);
    return 0;
  }
  if (options.out_dir.empty()) return usage();
  const auto start = std::chrono::steady_clock::now();
  const auto report = asset_gen::generate(jobs, options);
  // Comes after generate has joined its threads, so no worker can still be drawing text.
  asset_gen::TextRenderer::instance().shutdown();
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  engine::log::info("asset_gen: " + std::to_string(report.files.size()) + " files in " +
                    std::to_string(seconds).substr(0, 5) + " s into " + options.out_dir.string());
  return report.ok ? 0 : 1;
}
