/*
 * Turns a relative asset path into a file under the first root that holds it, and reads that file
 * as text, bytes or JSON. Lookups by path go through find, which checks the path before touching
 * the disk, and the reading methods share one size-limited reader. Failures come back as empty
 * optionals. Nothing is cached, so each call looks at the disk again.
 */
#include "engine/platform/resources.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <system_error>
#include <utility>

#include "engine/log/log.h"
#include "engine/platform/log_text.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kJsonExtension = ".json";

bool ends_with_json(std::string_view path) {
  // The strict comparison means a bare ".json" does not count as a name with an extension.
  return path.size() > kJsonExtension.size() && path.ends_with(kJsonExtension);
}

}  // namespace

Resources::Resources(std::vector<fs::path> roots) : roots_(std::move(roots)) {}

bool Resources::is_safe_path(std::string_view path) {
  if (path.empty() || path.front() == '/') return false;
  if (path.find('\0') != std::string_view::npos || path.find('\\') != std::string_view::npos) {
    return false;
  }
  std::size_t start = 0;
  // The `<=` lets the loop see the empty segment after a trailing slash: "a/" gives "a", then
  // start 2 equals size 2 and the empty segment is refused. "a/b" ends with start 4 beyond size 3.
  while (start <= path.size()) {
    const std::size_t end = std::min(path.find('/', start), path.size());
    const std::string_view segment = path.substr(start, end - start);
    if (segment.empty() || segment == "." || segment == "..") return false;
    start = end + 1;
  }
  return true;
}

std::optional<fs::path> Resources::find(std::string_view path) const {
  if (!is_safe_path(path)) {
    log::warning("Resources: refused path '" + log_text(path) + "'");
    return std::nullopt;
  }
  for (const fs::path& root : roots_) {
    fs::path candidate = root / fs::path(std::string(path));
    std::error_code ec;
    // With the error code overload, a candidate that cannot be examined counts as absent and the
    // next root is tried, instead of an exception.
    if (fs::is_regular_file(candidate, ec)) return candidate;
  }
  return std::nullopt;
}

std::optional<fs::path> Resources::resolve(std::string_view path) const {
  return find(path);
}

bool Resources::exists(std::string_view path) const {
  return find(path).has_value();
}

std::optional<std::string> Resources::read_file(const fs::path& file) {
  std::error_code ec;
  const std::uintmax_t size = fs::file_size(file, ec);
  // The size is tested before any memory is reserved for it.
  if (ec || size > kMaxFileBytes) {
    log::error("Resources: refusing to read " + file.string() +
               (ec ? ": " + ec.message() : std::string(": too large")));
    return std::nullopt;
  }
  std::ifstream in(file, std::ios::binary);
  std::string content;
  content.reserve(static_cast<std::size_t>(size));
  content.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  if (in.bad() || !in.is_open()) {
    log::error("Resources: cannot read " + file.string());
    return std::nullopt;
  }
  return content;
}

std::optional<std::string> Resources::read_text(std::string_view path) const {
  const std::optional<fs::path> file = find(path);
  if (!file) return std::nullopt;
  return read_file(*file);
}

std::optional<std::vector<std::uint8_t>> Resources::read_bytes(std::string_view path) const {
  const std::optional<fs::path> file = find(path);
  if (!file) return std::nullopt;
  std::optional<std::string> content = read_file(*file);
  if (!content) return std::nullopt;
  return std::vector<std::uint8_t>(content->begin(), content->end());
}

std::optional<Json> Resources::load_json(std::string_view path, bool warn_missing) const {
  std::string file_path(path);
  if (!ends_with_json(path)) file_path += kJsonExtension;
  // The path is checked as given, because adding the extension can hide a bad ending:
  // "GameDesign/" would become "GameDesign/.json", which passes the check in find.
  if (!is_safe_path(path)) {
    log::warning("Resources: refused path '" + log_text(path) + "'");
    return std::nullopt;
  }
  const std::optional<fs::path> file = find(file_path);
  if (!file) {
    if (warn_missing) log::warning("Resources: no JSON asset '" + log_text(file_path) + "'");
    return std::nullopt;
  }
  const std::optional<std::string> text = read_file(*file);
  if (!text) return std::nullopt;
  std::string reason;
  std::optional<Json> json = Json::parse(*text, Json::kDefaultMaxDepth, &reason);
  if (!json) log::error("Resources: invalid JSON in " + file->string() + ": " + reason);
  return json;
}

}  // namespace engine
