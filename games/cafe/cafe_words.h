#pragma once

#include <string>
#include <vector>

// The puzzle's phrase, authored in the data asset "cafe/words": one word per piece in reading
// order. A missing or unreadable asset is logged and the built-in phrase is used instead.
struct CafeWords {
  static constexpr const char* kAsset = "cafe/words";
  static std::vector<std::string> Load(std::size_t count = 3);
  static std::vector<std::string> Fallback() { return {"CAFÉ", "COM", "LEITE"}; }
};
