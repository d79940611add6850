/*
 * Turns a JSON description of a sticker pack into a folder on disk holding a tray picture,
 * numbered WebP files, contents.json and a zip of them all. call unpacks the arguments and hands
 * them to Export, which gathers the converted pictures in memory, writes them to a fresh folder
 * beside the target and then swaps that folder into place. The helpers explain a failure by
 * filling why, which Export passes out through why_out.
 */
#include "engine/plugins/desktop_sticker_plugin.h"

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>

#include "engine/log/log.h"
#include "engine/media/load_texture.h"
#include "engine/platform/pictures_folder.h"
#include "engine/platform/resources.h"
#include "engine/plugins/plugin_arguments.h"
#include "engine/plugins/sticker_pack_rules.h"
#include "engine/plugins/webp_sticker.h"
#include "engine/plugins/zip_archive.h"

namespace engine {

namespace {

namespace fs = std::filesystem;

// A RIFF file starts with "RIFF", four bytes of size and then the form type, so "WEBP" sits at
// offset 8 and 12 bytes are needed for both comparisons to stay in bounds.
bool is_webp(const std::vector<std::uint8_t>& b) {
  return b.size() >= 12 && std::memcmp(b.data(), "RIFF", 4) == 0 &&
         std::memcmp(b.data() + 8, "WEBP", 4) == 0;
}

// Our stickers ship as PNG; the messaging app takes WebP. Lower qualities are tried until the
// still picture fits the size limit.
std::optional<std::vector<std::uint8_t>> to_webp(const std::vector<std::uint8_t>& bytes,
                                                 const std::string& file, std::string& why) {
  // A ready WebP is returned byte for byte, ahead of the 512x512 test below, so for it only
  // check_sticker in Export still has a say.
  if (is_webp(bytes)) return bytes;
  auto picture = load_texture_from_memory(bytes, file);
  if (!picture) {
    why = "sticker " + file + " is not a picture that can be read";
    return std::nullopt;
  }
  if (picture->width != StickerPackRules::kStickerSize ||
      picture->height != StickerPackRules::kStickerSize) {
    why = "sticker " + file + " is " + std::to_string(picture->width) + "x" +
          std::to_string(picture->height) + ", not 512x512";
    return std::nullopt;
  }
  std::vector<std::uint8_t> webp;
  // The first result that fits ends the loop. When none does, webp keeps the last attempt, at
  // quality 45, which is returned although too large and then goes through check_sticker in
  // Export.
  for (float quality : {90.0f, 75.0f, 60.0f, 45.0f}) {
    webp = encode_webp(*picture, quality);
    if (!webp.empty() && webp.size() <= StickerPackRules::kMaxStillBytes) break;
  }
  if (webp.empty()) {
    why = "sticker " + file + " could not be converted to WebP";
    return std::nullopt;
  }
  return webp;
}

bool write_file(const fs::path& file, const std::vector<std::uint8_t>& bytes, std::string& why) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  // Flushing first brings buffered write errors into the stream state; a failed open shows there
  // too, so one test covers all three steps.
  out.flush();
  if (!out) why = "cannot write " + file.string();
  return static_cast<bool>(out);
}

// Puts the new folder in the old one's place in one step where the file system allows it, so
// a reader sees the old pack or the new one, never a mix; the old one is removed afterwards.
bool swap_into_place(const fs::path& fresh, const fs::path& final_dir, std::string& why) {
  std::error_code ec;
  if (!fs::exists(final_dir, ec)) {
    if (::rename(fresh.c_str(), final_dir.c_str()) == 0) return true;
    why = "cannot move the pack into " + final_dir.string() + ": " + std::strerror(errno);
    return false;
  }
  // RENAME_EXCHANGE needs both paths to exist, which is why a first export takes the plain rename
  // above.
  if (::renameat2(AT_FDCWD, fresh.c_str(), AT_FDCWD, final_dir.c_str(), RENAME_EXCHANGE) == 0) {
    fs::remove_all(fresh, ec);  // now holds the older export
    return true;
  }
  // No exchange here: the old folder steps aside first, and comes back if the move fails.
  const fs::path aside = fresh.string() + ".old";
  if (::rename(final_dir.c_str(), aside.c_str()) != 0) {
    why = "cannot replace " + final_dir.string() + ": " + std::strerror(errno);
    return false;
  }
  if (::rename(fresh.c_str(), final_dir.c_str()) != 0) {
    why = "cannot move the pack into " + final_dir.string() + ": " + std::strerror(errno);
    ::rename(aside.c_str(), final_dir.c_str());
    return false;
  }
  fs::remove_all(aside, ec);
  return true;
}

}  // namespace

// Returns nothing and fills error only for an unknown method or bad arguments. An export that
// fails still gives a value, false, and its reason goes to the log, not to error.
std::optional<PluginValue> DesktopStickerPlugin::call(std::string_view method,
                                                      const std::vector<PluginValue>& args,
                                                      std::string* error) {
  if (method != "share") {
    if (error) *error = "no method " + std::string(method);
    return std::nullopt;
  }
  const auto given = activity_and_text(args);
  if (!given) {
    if (error) *error = "share takes the activity and the pack description";
    return std::nullopt;
  }
  std::string why;
  const bool ok = Export(*given->activity, *given->text, &why);
  if (!ok) log::error("sticker pack not exported: " + why);
  return PluginValue(ok);
}

bool DesktopStickerPlugin::Export(const PluginActivity& activity, const std::string& json,
                                  std::string* why_out) const {
  const auto started = std::chrono::steady_clock::now();
  std::string why;
  auto fail = [&](std::string reason) {
    if (why_out) *why_out = std::move(reason);
    return false;
  };
  if (!activity.pictures || !activity.resources) return fail("the activity is incomplete");
  auto pack = StickerPack::Parse(json, &why);
  if (!pack) return fail(why);
  if (auto bad = StickerPackRules::check_description(*pack)) return fail(*bad);

  // Everything is read, converted and checked before the first byte is written.
  auto tray = activity.resources->read_bytes(pack->tray_image_file);
  if (!tray) return fail("missing tray icon " + pack->tray_image_file);
  if (auto bad = StickerPackRules::check_tray(*tray)) return fail(*bad);
  std::vector<std::vector<std::uint8_t>> stickers;
  for (const auto& sticker : pack->stickers) {
    auto bytes = activity.resources->read_bytes(sticker.image_file);
    if (!bytes) return fail("missing sticker " + sticker.image_file);
    auto webp = to_webp(*bytes, sticker.image_file, why);
    if (!webp) return fail(why);
    if (auto bad = StickerPackRules::check_sticker(*webp))
      return fail("sticker " + sticker.image_file + " " + *bad);
    stickers.push_back(std::move(*webp));
  }

  // Only the copy gets the new file names; pack keeps the source names.
  StickerPack exported = *pack;
  exported.tray_image_file = "tray.png";
  // The pointers refer to tray and to elements of stickers, so neither may change from here on;
  // growing stickers could move its elements and leave the pointers dangling.
  std::vector<std::pair<std::string, const std::vector<std::uint8_t>*>> files = {
      {"tray.png", &*tray}};
  for (std::size_t i = 0; i < stickers.size(); ++i) {
    char name[32];
    // Numbering starts at 1 with at least two digits: i = 0 gives "01.webp", i = 11 gives
    // "12.webp".
    std::snprintf(name, sizeof name, "%02zu.webp", i + 1);
    exported.stickers[i].image_file = name;
    files.emplace_back(name, &stickers[i]);
  }
  const std::string contents = exported.ToJson().dump(2);

  const fs::path root = activity.pictures->path() / folder_;
  std::error_code ec;
  fs::create_directories(root, ec);
  if (ec) return fail("cannot create " + root.string() + ": " + ec.message());
  // Process id and counter together keep overlapping exports, in one process or several, out of
  // each other's folder: pack "cats" in process 812 first gets ".cats.new-812-0". The folder lies
  // under root, as the target does, so that a rename can move it into place.
  static std::atomic<unsigned> counter{0};
  const fs::path fresh = root / ("." + pack->identifier + ".new-" + std::to_string(getpid()) + "-" +
                                 std::to_string(counter++));
  fs::create_directory(fresh, ec);
  if (ec) return fail("cannot create " + fresh.string() + ": " + ec.message());
  // Once the fresh folder exists, a failure must go through discard and not fail, or a partial
  // folder stays behind.
  auto discard = [&](std::string reason) {
    std::error_code ignored;
    fs::remove_all(fresh, ignored);
    return fail(std::move(reason));
  };
  std::vector<fs::path> written;
  for (const auto& [name, bytes] : files) {
    if (!write_file(fresh / name, *bytes, why)) return discard(why);
    written.push_back(fresh / name);
  }
  if (!write_file(fresh / "contents.json",
                  std::vector<std::uint8_t>(contents.begin(), contents.end()), why))
    return discard(why);
  written.push_back(fresh / "contents.json");
  // The archive is made inside the fresh folder from the files already written, so it changes
  // places together with them.
  if (!write_zip(fresh / (pack->identifier + ".zip"), written, why)) return discard(why);
  if (!swap_into_place(fresh, root / pack->identifier, why)) return discard(why);
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                      std::chrono::steady_clock::now() - started)
                      .count();
  log::info("sticker pack " + pack->identifier + " exported to " +
            (root / pack->identifier).string() + " in " + std::to_string(ms) + " ms");
  return true;
}

}  // namespace engine
