#pragma once

#include "tools/asset_gen/painter.h"

namespace asset_gen {

enum class CharacterId { Morvain = 0, Teshko = 1, Pyrelle = 2 };

struct CharacterPose {
  bool left_eye_closed = false;
  bool right_eye_closed = false;
  float smile = 1.0f;      // 0 a calm line, 1 a wide open smile
  float look = 0.0f;       // pupils to the side, -1..1
  float head_tilt = 0.0f;  // radians
};

Rgba character_color(CharacterId id);
const char* character_name(CharacterId id);

// A bust portrait in a 768 x 1024 box (head and shoulders, transparent around it), built from
// flat geometric forms in the character's colour. Scale the painter to draw it elsewhere.
void draw_character(Painter& p, CharacterId id, const CharacterPose& pose = {});

}  // namespace asset_gen
