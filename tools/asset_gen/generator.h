#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "tools/asset_gen/asset_job.h"

namespace asset_gen {

struct GeneratorOptions {
  std::filesystem::path out_dir;
  // Only the files whose relative path starts with one of these; all of them when empty.
  // A partial run writes no manifest, so it never shrinks the full one.
  std::vector<std::string> only;
  int threads = 0;  // 0: one per core
};

struct GeneratedFile {
  std::string path;
  int width = 0;
  int height = 0;
  int frames = 0;
  std::uintmax_t bytes = 0;
};

struct GeneratorReport {
  bool ok = false;
  std::vector<GeneratedFile> files;  // sorted by path
  std::vector<std::string> failed;
};

// Draws the selected jobs on a pool of threads (each picture is independent and seeded by
// itself, so the bytes do not depend on the thread count) and writes manifest.json after a
// full run. Never throws; failures are listed in the report and logged.
GeneratorReport generate(const std::vector<AssetJob>& jobs, const GeneratorOptions& options);

// manifest.json's text for these files (deterministic: sorted, no timestamps).
std::string manifest_text(const std::vector<GeneratedFile>& files);

}  // namespace asset_gen
