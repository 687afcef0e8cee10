/*
 * Picks a thumbnail's mark from two flags, then its frame width and colour from that mark.
 */
#include "window/thumbnails.h"

#include "window/overview.h"

namespace window::thumbnail {

Mark MarkOf(bool replaced, bool differs) {
    // Tested first, so an item both replaced and differing shows as Differs.
    if (differs) return Mark::Differs;
    return replaced ? Mark::Replaced : Mark::None;
}

Mark MarkOf(const Overview& overview, int item) { return MarkOf(overview.replaced(item), overview.differs(item)); }

int FrameWidth(Mark mark) { return mark == Mark::None ? 1 : 3; }

uint32_t FrameColour(Mark mark) {
    switch (mark) {
    case Mark::Replaced: return kReplacedColour;
    case Mark::Differs: return kDiffersColour;
    case Mark::None: break;
    }
    // Reached for None, and for a value outside the enum.
    return kFrameColour;
}

}  // namespace window::thumbnail
