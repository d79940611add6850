/*
 * Opens fonts by pixel size on demand, measures text in layout units and renders lines into
 * coverage masks. Callers of width and line_height give sizes in units: pixel_size multiplies by
 * the scale and rounds, and the measured pixels are divided back. line_skip_pixels and render_line
 * work in pixels directly. All of them go through Impl::font; when it has no font, measuring falls
 * back to estimates and drawing returns false.
 */
#include "engine/render/font_cache.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <string>
#include <system_error>
#include <unordered_map>
#include <utility>

#include "engine/log/log.h"

namespace engine {

namespace {
constexpr std::size_t kMaxFonts = 48;
constexpr std::size_t kMaxWidths = 8192;
}  // namespace

struct FontCache::Impl {
  // Both arrays here are indexed by the bold flag: 0 is regular, 1 is bold.
  std::string paths[2];
  bool ttf_ready = false;
  bool failed[2] = {false, false};
  float scale = 1;
  std::map<std::pair<int, bool>, TTF_Font*> fonts;
  std::unordered_map<std::string, float> widths;  // pixel widths by "size|bold|text"

  // Returns an open font owned by the map, or null. The pointer is good only until the next call,
  // which may close every font to make room.
  TTF_Font* font(int px, bool bold) {
    if (!ttf_ready || failed[bold]) return nullptr;
    px = std::clamp(px, 1, 1000);
    auto key = std::make_pair(px, bold);
    if (auto it = fonts.find(key); it != fonts.end()) return it->second;
    if (fonts.size() >= kMaxFonts) {
      // Sizes come and go with scale animations; start over rather than grow without end.
      for (auto& [k, f] : fonts) TTF_CloseFont(f);
      fonts.clear();
    }
    TTF_Font* f = TTF_OpenFont(paths[bold].c_str(), px);
    if (!f) {
      log::error("font " + paths[bold] + " could not be opened (" + TTF_GetError() +
                 "); text is not drawn");
      // Stops further attempts at any size, so a broken file is not logged again for each text;
      // from then on ok() is false.
      failed[bold] = true;
      return nullptr;
    }
    TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
    fonts.emplace(key, f);
    return f;
  }
};

FontCache::FontCache(std::string regular_path, std::string bold_path)
    : impl_(std::make_unique<Impl>()) {
  impl_->paths[0] = std::move(regular_path);
  impl_->paths[1] = std::move(bold_path);
  if (TTF_Init() != 0) {
    log::error(std::string("the font library could not start: ") + TTF_GetError());
    return;
  }
  impl_->ttf_ready = true;
  // A missing file is still reported at start-up, but fonts are opened by the first text that
  // is measured or drawn: a start-up frame under an opaque fade shows none.
  for (int bold = 0; bold < 2; ++bold) {
    std::error_code ec;
    if (std::filesystem::is_regular_file(impl_->paths[bold], ec)) continue;
    log::error("font " + impl_->paths[bold] + " is missing; text is not drawn");
    impl_->failed[bold] = true;
  }
}

FontCache::~FontCache() {
  // Fonts have to be closed while the library is still running, so TTF_Quit comes last, and only
  // to match a TTF_Init that succeeded.
  for (auto& [k, f] : impl_->fonts) TTF_CloseFont(f);
  impl_->fonts.clear();
  if (impl_->ttf_ready) TTF_Quit();
}

bool FontCache::ok() const {
  return impl_->ttf_ready && !impl_->failed[0] && !impl_->failed[1];
}

void FontCache::set_scale(float pixels_per_unit) {
  // Zero, negative and NaN scales are refused, because width and line_height divide by the scale.
  if (pixels_per_unit > 0 && pixels_per_unit != impl_->scale) {
    impl_->scale = pixels_per_unit;
  }
}

float FontCache::scale() const {
  return impl_->scale;
}

// At scale 1.5 a size of 15 is 22.5 and becomes 23 pixels; the floor of 1 keeps tiny text from
// asking for size 0.
int FontCache::pixel_size(float font_size) const {
  return std::max(1, static_cast<int>(std::lround(font_size * impl_->scale)));
}

float FontCache::width(std::string_view utf8, float font_size, bool bold) {
  const int px = pixel_size(font_size);
  TTF_Font* f = impl_->font(px, bold);
  // Without a font the width is estimated from bytes, not characters: 10 bytes at size 20 give 116
  // units.
  if (!f) return static_cast<float>(utf8.size()) * font_size * 0.58f;
  if (utf8.empty()) return 0;
  std::string key = std::to_string(px) + (bold ? "|b|" : "|r|");
  key.append(utf8);
  if (auto it = impl_->widths.find(key); it != impl_->widths.end()) return it->second;
  int w = 0, h = 0;
  // A view need not end in a zero byte, which the C call requires, hence the copy.
  std::string text(utf8);
  if (TTF_SizeUTF8(f, text.c_str(), &w, &h) != 0) w = 0;
  const float units = static_cast<float>(w) / impl_->scale;
  if (impl_->widths.size() >= kMaxWidths) impl_->widths.clear();
  impl_->widths.emplace(std::move(key), units);
  return units;
}

float FontCache::line_height(float font_size, bool bold) {
  const int px = pixel_size(font_size);
  return static_cast<float>(line_skip_pixels(px, bold)) / impl_->scale;
}

int FontCache::line_skip_pixels(int pixel_size, bool bold) {
  TTF_Font* f = impl_->font(pixel_size, bold);
  if (!f) return static_cast<int>(std::lround(pixel_size * 1.17f));
  return TTF_FontLineSkip(f);
}

bool FontCache::render_line(std::string_view utf8, int pixel_size, bool bold, CoverageMask& out) {
  // Cleared first, so a false return leaves an empty mask.
  out = {};
  TTF_Font* f = impl_->font(pixel_size, bold);
  if (!f || utf8.empty()) return false;
  std::string text(utf8);
  SDL_Surface* s = TTF_RenderUTF8_Blended(f, text.c_str(), SDL_Color{255, 255, 255, 255});
  if (!s) return false;
  SDL_Surface* argb = s;
  // The loop below takes the top 8 bits of each 32-bit pixel as alpha, so other formats are
  // converted first.
  if (s->format->format != SDL_PIXELFORMAT_ARGB8888) {
    argb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(s);
    if (!argb) return false;
  }
  out.width = argb->w;
  out.height = argb->h;
  out.alpha.resize(static_cast<std::size_t>(out.width) * out.height);
  SDL_LockSurface(argb);
  for (int y = 0; y < out.height; ++y) {
    // Rows are stepped by pitch, which may be larger than width * 4, while the mask is packed
    // without padding.
    const auto* row =
        reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(argb->pixels) +
                                               static_cast<std::ptrdiff_t>(y) * argb->pitch);
    for (int x = 0; x < out.width; ++x)
      out.alpha[static_cast<std::size_t>(y) * out.width + x] =
          static_cast<std::uint8_t>(row[x] >> 24);
  }
  SDL_UnlockSurface(argb);
  SDL_FreeSurface(argb);
  return true;
}

}  // namespace engine
