/*
 * Keeps rendered text lines and resampled textures from frame to frame in three maps with string
 * keys. A lookup builds the key, fills the entry on a miss, stamps it with the current frame
 * number and returns a pointer into the map. end_frame advances that number and periodically
 * sweeps out stale entries. Inserting other entries does not move an entry, but erasing it ends
 * the life of the pointer handed out.
 */
#include "engine/render/render_caches.h"

#include "engine/render/font_cache.h"

namespace engine {

const CoverageMask* RenderCaches::text(FontCache& fonts, std::string_view line, int pixel_size,
                                       bool bold) {
  // Size and weight come first and the line last, as in "18|b|Play", so a bar inside the text
  // cannot be mistaken for a separator.
  std::string key = std::to_string(pixel_size) + (bold ? "|b|" : "|r|");
  key.append(line);
  auto it = text_.find(key);
  if (it == text_.end()) {
    TextEntry e;
    // A failure is stored too, so a line that cannot be rendered is not tried again on every
    // frame, only after its entry has been swept out.
    e.ok = fonts.render_line(line, pixel_size, bold, e.mask);
    it = text_.emplace(std::move(key), std::move(e)).first;
  }
  it->second.used = frame_;
  return it->second.ok ? &it->second.mask : nullptr;
}

const ScaledTexture* RenderCaches::texture(const std::shared_ptr<const Texture>& texture, int width,
                                           int height) {
  if (!texture || texture->empty() || width <= 0 || height <= 0) return nullptr;
  // resample reads width * height * 4 bytes without knowing the buffer's size, so a shorter buffer
  // is refused here.
  if (texture->rgba.size() < static_cast<std::size_t>(texture->width) * texture->height * 4)
    return nullptr;
  // The drawn size is part of the key, so one texture shown at two sizes has two entries.
  const std::string key = std::to_string(reinterpret_cast<std::uintptr_t>(texture.get())) + "|" +
                          std::to_string(width) + "x" + std::to_string(height);
  auto it = textures_.find(key);
  // A freed texture's address may be reused by a new one; the weak pointer tells them apart.
  if (it != textures_.end() && it->second.source.lock() != texture) {
    textures_.erase(it);
    it = textures_.end();
  }
  if (it == textures_.end()) {
    TextureEntry e;
    e.source = texture;
    e.image = ScaledTexture::resample(texture->rgba.data(), texture->width, texture->height, width,
                                      height);
    it = textures_.emplace(key, std::move(e)).first;
  }
  it->second.used = frame_;
  return &it->second.image;
}

const ScaledTexture* RenderCaches::render_texture(
    const std::shared_ptr<const RenderTexture>& texture, int width, int height) {
  if (!texture || width <= 0 || height <= 0) return nullptr;
  const std::string key = std::to_string(reinterpret_cast<std::uintptr_t>(texture.get())) + "|" +
                          std::to_string(width) + "x" + std::to_string(height);
  auto it = render_textures_.find(key);
  if (it != render_textures_.end() && it->second.source.lock() != texture) {
    render_textures_.erase(it);
    it = render_textures_.end();
  }
  if (it == render_textures_.end()) {
    RenderTextureEntry e;
    e.source = texture;
    e.revision = texture->revision() + 1;  // never matches: resampled below
    it = render_textures_.emplace(key, std::move(e)).first;
  }
  RenderTextureEntry& e = it->second;
  // Resampling replaces the image inside the same entry, so a pointer returned earlier for this
  // target and size now shows the new pixels.
  if (e.revision != texture->revision()) {
    e.image = ScaledTexture::resample(texture->rgba().data(), texture->width(), texture->height(),
                                      width, height);
    e.revision = texture->revision();
  }
  e.used = frame_;
  return &e.image;
}

void RenderCaches::end_frame() {
  ++frame_;
  // The sweep runs on every 60th frame, so an entry outlives its last use by 121 to 180 frames.
  // One last used at frame 10 survives the sweep at 120 (age 110) and goes at 180 (age 170).
  if (frame_ % 60 != 0) return;
  for (auto it = text_.begin(); it != text_.end();)
    it = frame_ - it->second.used > kKeepFrames ? text_.erase(it) : std::next(it);
  // An entry whose texture has been destroyed can never match a lookup again, so it goes at the
  // next sweep whatever its age. The weak pointer does not keep the texture alive.
  for (auto it = textures_.begin(); it != textures_.end();)
    it = (frame_ - it->second.used > kKeepFrames || it->second.source.expired())
             ? textures_.erase(it)
             : std::next(it);
  for (auto it = render_textures_.begin(); it != render_textures_.end();)
    it = (frame_ - it->second.used > kKeepFrames || it->second.source.expired())
             ? render_textures_.erase(it)
             : std::next(it);
}

}  // namespace engine
