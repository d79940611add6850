/*
 * Tests a pack description, picture bytes or a whole exported folder against fixed limits, and
 * stops at the first breach with a text saying what is wrong. check_folder ties the other checks
 * together: it parses contents.json, checks the description, and only then reads the tray icon and
 * the stickers in list order. The checks keep no state and write nothing.
 */
#include "engine/plugins/sticker_pack_rules.h"

#include <fstream>
#include <iterator>

#include "engine/media/load_texture.h"
#include "engine/plugins/webp_sticker.h"

namespace engine {

namespace {

// Counts code points by skipping UTF-8 continuation bytes (10xxxxxx): "Café" has 5 bytes, the last
// of which is skipped, so it counts 4.
std::size_t utf8_length(const std::string& s) {
  std::size_t n = 0;
  for (unsigned char c : s)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

// A file that opens but is empty gives an empty vector, not nothing.
std::optional<std::vector<std::uint8_t>> read_file(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

std::optional<std::string> StickerPackRules::check_description(const StickerPack& pack) {
  // Emptiness is ruled out first because front() below needs a character. Counting bytes is enough
  // here, as the next test lets only ASCII through.
  if (pack.identifier.empty() || pack.identifier.size() > kMaxTextLength)
    return "the identifier must have 1 to " + std::to_string(kMaxTextLength) + " characters";
  if (pack.identifier.front() == '.' ||
      pack.identifier.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"
                                        "0123456789_-.") != std::string::npos)
    return "the identifier '" + pack.identifier +
           "' may hold only letters, digits, '_', '-' and '.'";
  for (auto [what, text] : {std::pair{"name", &pack.name}, std::pair{"publisher", &pack.publisher}})
    if (text->empty() || utf8_length(*text) > kMaxTextLength)
      return std::string("the ") + what + " must have 1 to " + std::to_string(kMaxTextLength) +
             " characters";
  if (pack.stickers.size() < kMinStickers || pack.stickers.size() > kMaxStickers)
    return "a pack holds " + std::to_string(kMinStickers) + " to " + std::to_string(kMaxStickers) +
           " stickers, not " + std::to_string(pack.stickers.size());
  for (std::size_t i = 0; i < pack.stickers.size(); ++i) {
    const auto& emojis = pack.stickers[i].emojis;
    if (emojis.size() < kMinEmojis || emojis.size() > kMaxEmojis)
      return "sticker " + std::to_string(i + 1) + " needs 1 to 3 emojis";
    // This limit is in bytes, not characters: "☕" alone takes 3, and one visible emoji may be
    // several code points joined.
    for (const std::string& e : emojis)
      if (e.empty() || e.size() > 32)
        return "sticker " + std::to_string(i + 1) + " has an emoji that is empty or too long";
  }
  return std::nullopt;
}

// The size and timing messages start with a verb, because check_folder puts "sticker" and the file
// name in front of them.
std::optional<std::string> StickerPackRules::check_sticker(const std::vector<std::uint8_t>& webp) {
  auto facts = inspect_webp(webp);
  if (!facts) return std::string("not a WebP picture");
  if (facts->width != kStickerSize || facts->height != kStickerSize)
    return "is " + std::to_string(facts->width) + "x" + std::to_string(facts->height) +
           ", not 512x512";
  const std::size_t limit = facts->animated ? kMaxAnimatedBytes : kMaxStillBytes;
  if (webp.size() > limit)
    return "has " + std::to_string(webp.size() / 1024) + " KB, more than " +
           std::to_string(limit / 1024) + " KB";
  // Durations count for animations only. A hundred frames of 100 ms total 10000 ms and pass; one
  // more gives 10100 and fails.
  if (facts->animated) {
    long total = 0;
    for (int ms : facts->frame_ms) {
      if (ms < kMinFrameMs) return "has a frame shorter than 8 ms";
      total += ms;
    }
    if (total > kMaxAnimationMs) return "plays longer than 10 s";
  }
  return std::nullopt;
}

std::optional<std::string> StickerPackRules::check_tray(const std::vector<std::uint8_t>& png) {
  static constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  // The length test comes first because std::equal reads 8 bytes from `png`.
  if (png.size() < 8 || !std::equal(kSignature, kSignature + 8, png.begin()))
    return std::string("the tray icon is not a PNG picture");
  if (png.size() > kMaxTrayBytes) return std::string("the tray icon is larger than 50 KB");
  // The size in pixels is known only after decoding, so bytes that fail to decode get the same
  // message as a wrong size.
  auto picture = load_texture_from_memory(png, "tray");
  if (!picture || picture->width != kTraySize || picture->height != kTraySize)
    return std::string("the tray icon is not a 96x96 picture");
  return std::nullopt;
}

std::optional<std::string> StickerPackRules::check_folder(const std::filesystem::path& folder) {
  auto contents = read_file(folder / "contents.json");
  if (!contents) return "no contents.json in " + folder.string();
  std::string why;
  auto pack = StickerPack::Parse(std::string(contents->begin(), contents->end()), &why);
  if (!pack) return why;
  if (auto bad = check_description(*pack)) return bad;
  // The name is joined to `folder`, so '/' is refused, and so is a leading dot, which covers "..";
  // the empty test has to precede front().
  auto inside = [&](const std::string& name) {
    return !name.empty() && name.find('/') == std::string::npos && name.front() != '.';
  };
  if (!inside(pack->tray_image_file)) return std::string("the tray icon's file name is not plain");
  auto tray = read_file(folder / pack->tray_image_file);
  if (!tray) return "missing tray icon " + pack->tray_image_file;
  if (auto bad = check_tray(*tray)) return bad;
  for (const auto& sticker : pack->stickers) {
    if (!inside(sticker.image_file))
      return "the sticker file name '" + sticker.image_file + "' is not plain";
    auto bytes = read_file(folder / sticker.image_file);
    if (!bytes) return "missing sticker " + sticker.image_file;
    if (auto bad = check_sticker(*bytes)) return "sticker " + sticker.image_file + " " + *bad;
  }
  return std::nullopt;
}

}  // namespace engine
