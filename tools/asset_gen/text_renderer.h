#pragma once

#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>

#include "tools/asset_gen/mask.h"

struct _TTF_Font;

namespace asset_gen {

// The one font service of the generator. The font library is not safe to drive from several
// threads at once, so every call takes the same lock; text is a small share of the drawing.
class TextRenderer {
 public:
  static TextRenderer& instance();
  ~TextRenderer();
  TextRenderer(const TextRenderer&) = delete;
  TextRenderer& operator=(const TextRenderer&) = delete;

  // Folder holding DejaVuSans.ttf and DejaVuSans-Bold.ttf.
  void set_font_dir(std::string dir);
  // Coverage of one line of UTF-8 text at `size` pixels, trimmed to its ink. An empty mask
  // (and one log line per missing font) when the font cannot be had.
  Mask render(std::string_view utf8, float size, bool bold);
  // Advance width of the line at `size` pixels, for fitting text into a box.
  float measure(std::string_view utf8, float size, bool bold);
  // Closes every font; later calls reopen them.
  void shutdown();

 private:
  TextRenderer() = default;
  _TTF_Font* font(int size, bool bold);

  std::mutex mutex_;
  std::string font_dir_ = "/usr/share/fonts/truetype/dejavu";
  std::map<std::pair<bool, int>, _TTF_Font*> fonts_;
  bool initialised_ = false;
  bool reported_failure_ = false;
};

}  // namespace asset_gen
