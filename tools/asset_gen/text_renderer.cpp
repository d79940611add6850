/*
 * Turns a line of text into a coverage mask with SDL_ttf, or measures its width. Both jobs take
 * the lock, round the requested size to whole units and get their font from font(), which starts
 * the library on first use and keeps opened fonts until shutdown(). Text is drawn in opaque white,
 * so the alpha channel alone carries the coverage.
 */
#include "tools/asset_gen/text_renderer.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "engine/log/log.h"

namespace asset_gen {

TextRenderer& TextRenderer::instance() {
  static TextRenderer renderer;
  return renderer;
}

// Fonts still open at exit are closed here, so leak checks see a clean font library.
TextRenderer::~TextRenderer() {
  shutdown();
}

void TextRenderer::set_font_dir(std::string dir) {
  std::lock_guard lock(mutex_);
  font_dir_ = std::move(dir);
  reported_failure_ = false;  // a new folder deserves its own report
}

// Takes no lock itself: mutex_ is not recursive, and render() and measure() already hold it when
// they call. The returned font stays owned by fonts_, so callers must not close it.
TTF_Font* TextRenderer::font(int size, bool bold) {
  if (!initialised_) {
    if (TTF_Init() != 0) {
      if (!reported_failure_)
        engine::log::error(std::string("asset_gen: font library: ") + TTF_GetError());
      reported_failure_ = true;
      return nullptr;
    }
    initialised_ = true;
  }
  const auto key = std::make_pair(bold, size);
  if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
  const std::string file = font_dir_ + (bold ? "/DejaVuSans-Bold.ttf" : "/DejaVuSans.ttf");
  TTF_Font* f = TTF_OpenFont(file.c_str(), size);
  if (!f) {
    if (!reported_failure_) engine::log::error("asset_gen: cannot open font " + file);
    reported_failure_ = true;
    return nullptr;
  }
  fonts_[key] = f;
  return f;
}

Mask TextRenderer::render(std::string_view utf8, float size, bool bold) {
  std::lock_guard lock(mutex_);
  // Rounds to the nearest whole size but never below 1: 12.5 becomes 13 and 0.2 becomes 1.
  TTF_Font* f = font(std::max(1, static_cast<int>(std::lround(size))), bold);
  if (!f || utf8.empty()) return {};
  const std::string text(utf8);
  SDL_Surface* s = TTF_RenderUTF8_Blended(f, text.c_str(), SDL_Color{255, 255, 255, 255});
  if (!s) return {};
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(s);
  if (!argb) return {};
  // The bounds start inverted, so a surface without ink, such as a lone space, leaves maxx at -1
  // and the mask empty.
  int minx = argb->w, miny = argb->h, maxx = -1, maxy = -1;
  const auto alpha = [&](int x, int y) {
    const auto* row =
        static_cast<const Uint8*>(argb->pixels) + static_cast<size_t>(y) * argb->pitch;
    return (reinterpret_cast<const Uint32*>(row)[x] >> 24) & 0xFF;
  };
  for (int y = 0; y < argb->h; ++y)
    for (int x = 0; x < argb->w; ++x)
      if (alpha(x, y) > 0) {
        minx = std::min(minx, x);
        maxx = std::max(maxx, x);
        miny = std::min(miny, y);
        maxy = std::max(maxy, y);
      }
  Mask m;
  if (maxx >= minx) {
    // The mask's origin is the ink's offset inside the rendered surface. The + 1 counts both end
    // columns: ink from column 3 to 7 is 5 wide.
    m = Mask(minx, miny, maxx - minx + 1, maxy - miny + 1);
    for (int y = 0; y < m.h; ++y)
      for (int x = 0; x < m.w; ++x)
        m.at(x, y) = static_cast<float>(alpha(x + minx, y + miny)) / 255.0f;
  }
  SDL_FreeSurface(argb);
  return m;
}

float TextRenderer::measure(std::string_view utf8, float size, bool bold) {
  std::lock_guard lock(mutex_);
  TTF_Font* f = font(std::max(1, static_cast<int>(std::lround(size))), bold);
  if (!f) return 0.0f;
  int w = 0, h = 0;
  const std::string text(utf8);
  if (TTF_SizeUTF8(f, text.c_str(), &w, &h) != 0) return 0.0f;
  return static_cast<float>(w);
}

void TextRenderer::shutdown() {
  std::lock_guard lock(mutex_);
  // Fonts have to be closed before TTF_Quit(). Clearing the map and the flag then lets font()
  // start afresh.
  for (auto& [key, f] : fonts_) TTF_CloseFont(f);
  fonts_.clear();
  if (initialised_) TTF_Quit();
  initialised_ = false;
}

}  // namespace asset_gen
