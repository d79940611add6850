/*
 * A shared state holds either a decode still to run or its outcome, and get turns the first into
 * the second. Copies point to the same state, so whichever is asked first does the work for all.
 */
#include "engine/media/texture_handle.h"

#include <utility>

#include "engine/media/load_texture.h"

namespace engine {

TextureHandle::TextureHandle(std::shared_ptr<const Texture> texture) {
  if (!texture) return;
  state_ = std::make_shared<State>();
  // An empty picture still leaves a state behind, so the handle tests true although get returns
  // null.
  if (!texture->empty()) state_->texture = std::move(texture);
}

TextureHandle::TextureHandle(std::shared_ptr<Texture> texture)
    : TextureHandle(std::shared_ptr<const Texture>(std::move(texture))) {}

TextureHandle TextureHandle::deferred(Decode decode) {
  TextureHandle handle;
  if (!decode) return handle;
  handle.state_ = std::make_shared<State>();
  handle.state_->decode = std::move(decode);
  return handle;
}

TextureHandle TextureHandle::from_file(std::filesystem::path file) {
  return deferred(
      [file = std::move(file)]() -> std::shared_ptr<const Texture> { return load_texture(file); });
}

bool TextureHandle::decoded() const {
  return !state_ || !state_->decode;
}

const std::shared_ptr<const Texture>& TextureHandle::get() const {
  // Gives get something lasting to refer to when there is no state.
  static const std::shared_ptr<const Texture> none;
  if (!state_) return none;
  if (state_->decode) {
    // Taken out first: a failed decode is not retried on every frame, each with its error line.
    Decode decode = std::move(state_->decode);
    // A moved-from std::function has an unspecified value, and decoded relies on it being empty.
    state_->decode = nullptr;
    auto texture = decode();
    if (texture && !texture->empty()) state_->texture = std::move(texture);
  }
  return state_->texture;
}

}  // namespace engine
