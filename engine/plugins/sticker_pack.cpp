/*
 * Converts a sticker pack between JSON text and its struct, with the same keys both ways, so what
 * ToJson builds can be parsed again. Parse checks only presence and type: an empty name or an
 * empty sticker list passes here, and counts and lengths are left to StickerPackRules. Keys it
 * does not ask for are ignored and do not come back from ToJson.
 */
#include "engine/plugins/sticker_pack.h"

namespace engine {

std::optional<StickerPack> StickerPack::Parse(std::string_view json, std::string* error) {
  // Lets each failure be a single return statement; `error` may be null, and then the reason is
  // dropped.
  auto fail = [&](std::string why) -> std::optional<StickerPack> {
    if (error) *error = std::move(why);
    return std::nullopt;
  };
  auto parsed = Json::parse(json);
  if (!parsed || !parsed->is_object()) return fail("the pack description is not a JSON object");
  StickerPack pack;
  auto text = [&](const char* key, std::string& out) {
    const Json* v = parsed->find(key);
    if (!v || !v->is_string()) return false;
    out = *v->as_string();
    return true;
  };
  // The fields are tested in this order, and the first one that is missing or not a string is the
  // one reported.
  for (auto [key, out] : {std::pair{"identifier", &pack.identifier}, std::pair{"name", &pack.name},
                          std::pair{"publisher", &pack.publisher},
                          std::pair{"tray_image_file", &pack.tray_image_file}})
    if (!text(key, *out)) return fail(std::string("the pack has no text \"") + key + "\"");
  const Json* stickers = parsed->find("stickers");
  if (!stickers || !stickers->is_array()) return fail("the pack has no \"stickers\" list");
  for (std::size_t i = 0; i < stickers->size(); ++i) {
    const Json& s = stickers->at(i);
    const Json* file = s.find("image_file");
    const Json* emojis = s.find("emojis");
    // Messages count stickers from 1: index 0 is reported as "sticker 1".
    if (!file || !file->is_string() || !emojis || !emojis->is_array())
      return fail("sticker " + std::to_string(i + 1) + " needs \"image_file\" and \"emojis\"");
    Sticker sticker;
    sticker.image_file = *file->as_string();
    for (std::size_t e = 0; e < emojis->size(); ++e) {
      auto emoji = emojis->at(e).as_string();
      if (!emoji) return fail("sticker " + std::to_string(i + 1) + " has an emoji that is no text");
      sticker.emojis.push_back(*emoji);
    }
    pack.stickers.push_back(std::move(sticker));
  }
  return pack;
}

Json StickerPack::ToJson() const {
  Json j = Json::object();
  j.set("identifier", identifier);
  j.set("name", name);
  j.set("publisher", publisher);
  j.set("tray_image_file", tray_image_file);
  Json list = Json::array();
  for (const Sticker& s : stickers) {
    Json item = Json::object();
    item.set("image_file", s.image_file);
    Json emojis = Json::array();
    for (const std::string& e : s.emojis) emojis.push_back(e);
    item.set("emojis", emojis);
    list.push_back(item);
  }
  j.set("stickers", list);
  return j;
}

}  // namespace engine
