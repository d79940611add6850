/*
 * Builds the character pictures: two stills per character, eyes open and eyes closed, and one
 * looping greeting clip. The stills are queued as jobs that draw through a Painter, while the
 * clip's job renders its frames into memory one after another and then hands them to the WebP
 * writer. Each clip frame depends on its index alone, so frames share no state.
 */
#include <cctype>
#include <cmath>
#include <string>

#include "tools/asset_gen/art/character.h"
#include "tools/asset_gen/art/families.h"
#include "tools/asset_gen/webp_writer.h"

namespace asset_gen::art {

namespace {

constexpr int kGreetingFrames = 12;
constexpr int kGreetingFrameMs = 130;
constexpr int kGreetingW = 480;
constexpr int kGreetingH = 480;

// One frame of the greeting clip: the three hosts in a row, each nodding in turn, Morvain
// winking, and "OLÁ!" popping up over them.
Image greeting_frame(int f) {
  Image image(kGreetingW, kGreetingH);
  Painter p(image);
  // Dividing by the frame count, not by one less, makes frame 12 equal to frame 0 for the nods, so
  // the loop has no doubled pose.
  const float t = static_cast<float>(f) / kGreetingFrames;
  Path ground;
  ground.add_rounded_rect(0, 0, kGreetingW, kGreetingH, 48);
  p.fill(ground, Paint::linear({0, 0}, {0, kGreetingH},
                               {{0, Rgba::hex(0xFFF8EE)}, {1, Rgba::hex(0xF3DFC1)}}));
  const CharacterId who[3] = {CharacterId::Teshko, CharacterId::Morvain, CharacterId::Pyrelle};
  for (int i = 0; i < 3; ++i) {
    CharacterPose pose;
    // Each host runs a third of a cycle, or four frames, behind the one before. The middle host
    // peaks at frame 7, since 7/12 - 4/12 is a quarter turn, and the wink starts there.
    const float phase = 2 * 3.14159265f * (t - static_cast<float>(i) / 3.0f);
    pose.head_tilt = 0.12f * std::sin(phase);
    // Stays within 0.1 to 1.0, inside the range the pose accepts.
    pose.smile = 0.55f + 0.45f * std::sin(phase);
    pose.look = 0.5f * std::cos(phase);
    const bool wink = who[i] == CharacterId::Morvain && (f == 7 || f == 8);
    pose.right_eye_closed = wink;
    const float scale = i == 1 ? 0.36f : 0.3f;
    // The middle portrait is 768 * 0.36 = 276 wide, so 102 centres it on the 480 canvas. It
    // overlaps both neighbours and is drawn between them.
    const float x = i == 1 ? 102.0f : (i == 0 ? -10.0f : 250.0f);
    const float y =
        kGreetingH - 1024 * scale + (i == 1 ? 0.0f : 10.0f) - 6.0f * std::fabs(std::sin(phase));
    p.save();
    // Scaling comes first, so x and y remain clip pixels.
    p.concat(Affine::scale(scale).then(Affine::translate(x, y)));
    draw_character(p, who[i], pose);
    p.restore();
  }
  // The speech bubble grows in over the first frames and stays.
  const float pop = std::min(1.0f, static_cast<float>(f + 1) / 4.0f);
  Path bubble;
  // The top edge stays at 40 while the bubble widens from the centre and grows downwards. Full
  // size comes at frame 3, and only then does the text fit.
  bubble.add_rounded_rect(kGreetingW / 2 - 110 * pop, 40, 220 * pop, 96 * pop, 40 * pop);
  p.fill(bubble, Rgba::hex(0xE07A3F));
  if (pop >= 1.0f) {
    TextStyle ts;
    p.text("OLÁ!", {kGreetingW / 2.0f, 88}, 60, Rgba::hex(0xFFFFFF), ts);
  }
  return image;
}

}  // namespace

void add_characters(std::vector<AssetJob>& jobs) {
  for (CharacterId id : {CharacterId::Morvain, CharacterId::Teshko, CharacterId::Pyrelle}) {
    std::string name = character_name(id);
    // The cast matters because tolower is undefined for negative char values.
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
  AssetJob clip;
  clip.path = "characters/greeting.webp";
  clip.width = kGreetingW;
  clip.height = kGreetingH;
  clip.frames = kGreetingFrames;
  clip.cost = 6;
  clip.make = [](const std::filesystem::path& file) {
    std::vector<Image> frames;
    for (int f = 0; f < kGreetingFrames; ++f) frames.push_back(greeting_frame(f));
    return write_animated_webp(frames, kGreetingFrameMs, file);
  };
  jobs.push_back(std::move(clip));
}

}  // namespace asset_gen::art
