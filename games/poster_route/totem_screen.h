/*
 * Names the route screens; TotemUI::OnSelectScreen uses the values as array indexes, so
 * renumbering must be matched there.
 */
#pragma once

#include <cstdint>

enum class TotemScreen : std::int32_t {
  SelectCharacter = 0,
  GoToPoster = 1,
  Quiz = 2,
  Scanner = 3
};
