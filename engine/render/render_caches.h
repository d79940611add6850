#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/media/render_texture.h"
#include "engine/media/texture.h"
#include "engine/render/coverage_mask.h"
#include "engine/render/scaled_texture.h"

namespace engine {

class FontCache;

// What the renderer keeps between frames: rendered lines of text and textures resampled to
// their drawn size. Entries not used for a while are dropped, so memory follows the screens
// actually shown.
class RenderCaches {
 public:
  static constexpr std::uint64_t kKeepFrames = 120;

  // A line of text at a pixel size; null when it cannot be rendered.
  const CoverageMask* text(FontCache& fonts, std::string_view line, int pixel_size, bool bold);
  // A texture at a drawn size; null for an empty texture.
  const ScaledTexture* texture(const std::shared_ptr<const Texture>& texture, int width,
                               int height);

  // A render texture at a drawn size, resampled again only when its pixels have changed (a
  // video writes a new frame into the same target, so one entry per target is enough).
  const ScaledTexture* render_texture(const std::shared_ptr<const RenderTexture>& texture,
                                      int width, int height);

  // Called once per frame drawn.
  void end_frame();
  std::size_t text_entries() const { return text_.size(); }

 private:
  struct TextEntry {
    CoverageMask mask;
    bool ok = false;
    std::uint64_t used = 0;
  };
  struct TextureEntry {
    std::weak_ptr<const Texture> source;
    ScaledTexture image;
    std::uint64_t used = 0;
  };
  struct RenderTextureEntry {
    std::weak_ptr<const RenderTexture> source;
    std::uint64_t revision = 0;
    ScaledTexture image;
    std::uint64_t used = 0;
  };
  std::unordered_map<std::string, TextEntry> text_;
  std::unordered_map<std::string, RenderTextureEntry> render_textures_;
  std::unordered_map<std::string, TextureEntry> textures_;
  std::uint64_t frame_ = 0;
};

}  // namespace engine
