#pragma once

#include <string>

#include "engine/platform/rect.h"
#include "engine/testing/harness.h"
#include "engine/testing/ui_driver.h"

namespace scenes_test {

// A phone-like screen: its status and navigation bars are outside the safe area.
inline constexpr engine::Rect kPhoneSafeArea{0, 96, 1080, 1920 - 96 - 120};

// Writes screenshots/<name>.png and checks that it is a picture (not one flat colour) and that
// every visible label and picture of the live scenes lies inside `safe`.
void expect_screenshot(engine::testing::Harness& harness, engine::testing::UiDriver& ui,
                       const std::string& name, engine::Rect safe = kPhoneSafeArea);

// The parts laid out side by side on a screen (the direct children of the object at `path`)
// do not cover one another: no picture, text or touch area of one lies over one of another.
void expect_parts_apart(engine::testing::Harness& harness, const std::string& path);

}  // namespace scenes_test
