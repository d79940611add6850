#pragma once

namespace engine {
class Button;
class CanvasGroup;
class Image;
}  // namespace engine

// A character's button on the selection screen, with its content and its highlight.
struct CharacterButton {
  engine::Button* button = nullptr;
  engine::CanvasGroup* canvasGroup = nullptr;
  engine::Image* background = nullptr;
};
