#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/core/color.h"
#include "engine/media/texture.h"

namespace engine {

// How a flat piece looks: a picture tinted by named colour properties ("_Color" is the tint),
// and a glow around and over it (0 none, 1 full). Pieces may share one; a piece that changes
// its own look takes its own copy first (FlatPiece::material).
struct Material {
  static constexpr const char* kColor = "_Color";

  std::shared_ptr<const Texture> texture;
  std::map<std::string, Color> colors;
  float glow = 0;
  Color glow_color{1.0f, 0.93f, 0.6f, 1.0f};

  void SetColor(const std::string& property, const Color& color) { colors[property] = color; }
  // White for a property that was never set.
  Color GetColor(const std::string& property) const {
    auto it = colors.find(property);
    return it == colors.end() ? Color::white() : it->second;
  }
};

}  // namespace engine
