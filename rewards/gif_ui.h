#pragma once

#include <memory>

#include "engine/core/component.h"
#include "engine/media/render_texture.h"
#include "engine/media/texture.h"
#include "engine/media/video_clip.h"

namespace engine {
class RawImage;
class VideoPlayerComponent;
}  // namespace engine

// Shows a looping clip in a raw image of its own object through a small render texture.
// Until the clip's first frame is drawn the target stays fully transparent (or shows the still
// picture when one is given), so the cell's own backing shows instead of a black square.
class GifUI : public engine::Component {
 public:
  static constexpr int kTargetSize = 100;

  engine::RawImage* _rawImage = nullptr;
  engine::VideoPlayerComponent* _videoPlayer = nullptr;

  // Every call makes a new 100 x 100 target; the previous one is let go at once, so a cell
  // replayed many times holds one target only.
  void Play(std::shared_ptr<engine::VideoClip> clip,
            std::shared_ptr<const engine::Texture> texture2D = nullptr);

  // The target currently shown (null before the first Play and after the object is gone).
  const std::shared_ptr<engine::RenderTexture>& renderTexture() const { return renderTexture_; }

 protected:
  void on_wake() override;
  void on_destroy() override;

 private:
  void Release();

  std::shared_ptr<engine::RenderTexture> renderTexture_;
};
