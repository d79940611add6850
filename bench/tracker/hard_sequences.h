#pragma once

#include "sequence.h"

namespace bench {

// A picture moved fast in changing directions, smeared by streaks of 5 to 20 px along the move.
Sequence motion_blur(const engine::ReferenceImageLibrary& library, int image, int frames,
                     unsigned seed);
// A picture held while something covers 20 to 60% of it: from one edge (`CoveredEdge`), over
// one corner (`CoveredCorner`) or as a band through the middle (`CoveredBand`).
Sequence covered(const engine::ReferenceImageLibrary& library, SequenceKind kind, int image,
                 int frames, unsigned seed);

}  // namespace bench
