/*
 * Collects the non-empty strings of the asset's list and swaps in the built-in phrase unless
 * exactly count of them were found.
 */
#include "games/cafe/cafe_words.h"

#include "engine/log/log.h"
#include "engine/platform/platform.h"

std::vector<std::string> CafeWords::Load(std::size_t count) {
  std::vector<std::string> words;
  if (engine::Platform::exists())
    if (auto json = engine::Platform::current().resources().load_json(kAsset))
      if (const engine::Json* list = json->find("words"))
        for (std::size_t i = 0; i < list->size(); ++i)
          if (auto w = list->at(i).as_string(); w && !w->empty()) words.push_back(*w);
  // Skipped entries count as absent: three entries with one blank give 2, and the whole list is
  // replaced.
  if (words.size() != count) {
    engine::log::warning("café words: the asset " + std::string(kAsset) + " does not hold " +
                         std::to_string(count) + " words; the built-in phrase is used");
    words = Fallback();
  }
  return words;
}
