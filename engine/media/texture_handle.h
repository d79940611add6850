#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>

#include "engine/media/texture.h"

namespace engine {

// The picture an image shows: pixels already in memory, or a way to make them that runs the
// first time a draw actually needs them. A screen builds many pictures that its first frames
// never show (a splash starts under an opaque fade), so decoding waits for the frame where the
// picture first appears. Copies share one decode and its result; the pixels go when the last
// copy does (with the scene that holds the images).
class TextureHandle {
 public:
  // Makes the pixels; null (with its own log line) when the picture cannot be had.
  using Decode = std::function<std::shared_ptr<const Texture>()>;

  // Implicit, so that a decoded picture (or null) is assigned to an image as it always was.
  TextureHandle() = default;
  TextureHandle(std::nullptr_t) {}
  TextureHandle(std::shared_ptr<const Texture> texture);
  TextureHandle(std::shared_ptr<Texture> texture);

  // Decoded by `decode` on the first `get()`, once, whatever it gives. An empty `decode` gives
  // a handle with no picture.
  static TextureHandle deferred(Decode decode);
  // A PNG, JPEG or WebP file read and decoded on first use (see load_texture).
  static TextureHandle from_file(std::filesystem::path file);

  // There is a picture to show, decoded or not.
  explicit operator bool() const { return state_ != nullptr; }
  // The decode has run (or there was nothing to run).
  bool decoded() const;
  // The pixels, decoded now when this is their first use; null when there is no picture or it
  // could not be decoded (an empty picture counts as none).
  const std::shared_ptr<const Texture>& get() const;

 private:
  struct State {
    Decode decode;  // emptied once run
    std::shared_ptr<const Texture> texture;
  };
  std::shared_ptr<State> state_;
};

}  // namespace engine
