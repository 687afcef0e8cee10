#pragma once
// The picture of a difference: A, B and their changed pixels side by side,
// as gcftool diff --images writes it and a compare view shows it.

#include <cstdint>
#include <optional>

#include "skin/rgba_picture.h"

namespace skin {

// The colour of a changed pixel, and of what lies around and between the panels.
inline constexpr uint32_t kChangedPixelColour = 0xFFFF00FFu;
inline constexpr uint32_t kDiffBackground = 0xFF303030u;
// Pixels between two panels.
inline constexpr uint32_t kDiffPanelGap = 4;

// The changes of b against a over the larger of their sizes: every pixel
// that differs (alpha included), or that lies in one picture only, in
// kChangedPixelColour; every other pixel as b shows it, faded to a light
// grey so that the changes stand out. Opaque. None when it would take more
// than kMaxDecodedPixelBytes, as no picture the core decodes may.
std::optional<RgbaPicture> HighlightChanges(const RgbaPicture& a, const RgbaPicture& b);

// a | b | HighlightChanges(a, b), top-aligned, kDiffPanelGap apart on
// kDiffBackground, opaque (alpha is not shown, only compared). None when the
// whole would take more than kMaxDecodedPixelBytes.
std::optional<RgbaPicture> DiffPicture(const RgbaPicture& a, const RgbaPicture& b);

}  // namespace skin
