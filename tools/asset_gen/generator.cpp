/*
 * Runs the chosen jobs on a thread pool and reports what reached the disk. Workers share an atomic
 * counter that hands out jobs and a result slot per job; the report is built only after they have
 * joined. The manifest follows last, from the sorted report.
 */
#include "tools/asset_gen/generator.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <fstream>
#include <mutex>
#include <thread>

#include "engine/json/json.h"
#include "engine/log/log.h"

namespace asset_gen {
namespace {

// Matches at the start of the path only: "rewards/tray" picks both tray icons, and an empty prefix
// picks everything.
bool selected(const AssetJob& job, const std::vector<std::string>& only) {
  if (only.empty()) return true;
  return std::any_of(only.begin(), only.end(),
                     [&](const std::string& prefix) { return job.path.rfind(prefix, 0) == 0; });
}

// Turns exceptions into false, because one that escaped a pool thread would end the whole process.
bool run_job(const AssetJob& job, const std::filesystem::path& file) {
  if (!job.make) return false;
  try {
    return job.make(file);
  } catch (const std::exception& e) {
    engine::log::error("asset_gen: " + job.path + " failed: " + e.what());
  } catch (...) {
    engine::log::error("asset_gen: " + job.path + " failed");
  }
  return false;
}

bool write_text(const std::filesystem::path& file, const std::string& text) {
  const std::filesystem::path tmp = file.string() + ".part";
  {
    // Written beside the target and renamed afterwards, so a failed write leaves an existing
    // manifest intact. The inner scope closes the stream before the rename.
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    out << text;
    if (!out.flush()) return false;
  }
  std::error_code ec;
  std::filesystem::rename(tmp, file, ec);
  return !ec;
}

}  // namespace

std::string manifest_text(const std::vector<GeneratedFile>& files) {
  engine::Json list = engine::Json::array();
  for (const GeneratedFile& f : files) {
    engine::Json entry = engine::Json::object();
    entry.set("path", f.path);
    entry.set("width", f.width);
    entry.set("height", f.height);
    entry.set("bytes", static_cast<std::int64_t>(f.bytes));
    if (f.frames > 0) entry.set("frames", f.frames);
    list.push_back(std::move(entry));
  }
  engine::Json root = engine::Json::object();
  root.set("generator", "asset_gen");
  root.set("files", std::move(list));
  return root.dump(2) + "\n";
}

GeneratorReport generate(const std::vector<AssetJob>& jobs, const GeneratorOptions& options) {
  GeneratorReport report;
  std::vector<const AssetJob*> todo;
  // The pointers refer into jobs, which must stay unchanged until the run ends.
  for (const AssetJob& job : jobs)
    if (selected(job, options.only)) todo.push_back(&job);
  // Slowest first, so the pool does not end waiting on one big poster.
  std::stable_sort(todo.begin(), todo.end(),
                   [](const AssetJob* a, const AssetJob* b) { return a->cost > b->cost; });

  std::error_code ec;
  std::filesystem::create_directories(options.out_dir, ec);
  if (ec) {
    engine::log::error("asset_gen: cannot create " + options.out_dir.string());
    report.failed.push_back(options.out_dir.string());
    return report;
  }

  // Not vector<bool>: its packed bits share bytes, so workers writing neighbouring slots would
  // race.
  std::vector<char> done(todo.size(), 0);
  std::atomic<size_t> next{0};
  const auto worker = [&] {
    // Each next++ claims a different index, so no two workers run the same job.
    for (size_t i = next++; i < todo.size(); i = next++)
      done[i] = run_job(*todo[i], options.out_dir / todo[i]->path) ? 1 : 0;
  };
  // hardware_concurrency may return 0 when the count is unknown.
  const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
  const size_t count = std::min<size_t>(
      todo.size(), options.threads > 0 ? static_cast<size_t>(options.threads) : cores);
  std::vector<std::thread> pool;
  // Starts at 1 because the calling thread works too: a count of 8 starts 7 threads. With no jobs,
  // none start.
  for (size_t t = 1; t < count; ++t) pool.emplace_back(worker);
  worker();
  for (std::thread& t : pool) t.join();

  for (size_t i = 0; i < todo.size(); ++i) {
    const AssetJob& job = *todo[i];
    const std::filesystem::path file = options.out_dir / job.path;
    // Success needs both the job's own result and a readable file, so an old file left by an
    // earlier run cannot hide a failed job. The call resets ec each time.
    const std::uintmax_t bytes = std::filesystem::file_size(file, ec);
    if (!done[i] || ec) {
      report.failed.push_back(job.path);
      continue;
    }
    report.files.push_back({job.path, job.width, job.height, job.frames, bytes});
  }
  // Sorting by path removes the cost order, so the manifest reads the same whatever the drawing
  // order.
  std::sort(report.files.begin(), report.files.end(),
            [](const GeneratedFile& a, const GeneratedFile& b) { return a.path < b.path; });
  std::sort(report.failed.begin(), report.failed.end());
  for (const std::string& f : report.failed) engine::log::error("asset_gen: not written: " + f);

  report.ok = report.failed.empty();
  if (report.ok && options.only.empty() &&
      !write_text(options.out_dir / "manifest.json", manifest_text(report.files))) {
    engine::log::error("asset_gen: could not write manifest.json");
    report.ok = false;
  }
  return report;
}

}  // namespace asset_gen
