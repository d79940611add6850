#include <cctype>
#include <string>

#include "tools/asset_gen/art/character.h"
#include "tools/asset_gen/art/families.h"

namespace asset_gen::art {

void add_characters(std::vector<AssetJob>& jobs) {
  for (CharacterId id : {CharacterId::Morvain, CharacterId::Teshko, CharacterId::Pyrelle}) {
    std::string name = character_name(id);
    for (char& ch : name) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    for (bool closed : {false, true}) {
      // The "b" frame differs only in the eyes, so the blink swaps cleanly over the "a" frame.
      jobs.push_back(still("characters/" + name + (closed ? "_b.png" : "_a.png"), 768, 1024, 2,
                           [id, closed](Painter& p) {
                             CharacterPose pose;
                             pose.left_eye_closed = closed;
                             pose.right_eye_closed = closed;
                             draw_character(p, id, pose);
                           }));
    }
  }
}

}  // namespace asset_gen::art
