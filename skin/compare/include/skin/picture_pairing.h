#pragma once
// Which picture of one skin goes with which picture of another: by position
// (Img-N with Img-N), or by identifier where the identifier names one
// picture in each skin. The comparison and the carry between skins both pair
// their pictures here.

#include <cstddef>
#include <optional>
#include <vector>

#include "skin/picture_table.h"

namespace skin {

enum class Pairing {
    Position,    // Img-N with Img-N
    Identifier,  // the one picture with the same identifier
};

// "position", "identifier".
const char* PairingName(Pairing pairing);

struct PicturePair {
    std::optional<size_t> a;  // index into the first skin's entries; none: only in the second
    std::optional<size_t> b;  // index into the second skin's entries; none: only in the first
    Pairing pairedBy = Pairing::Position;
};

// Pairs the entries of a with those of b. By position, Img-N goes with Img-N
// and the longer list's tail is unpaired. By identifier, an identifier found
// once in each skin pairs its two pictures, and one found once in one skin
// and never in the other leaves its picture unpaired: it is only in that
// skin. An identifier found more than once in either skin cannot tell its
// pictures apart; they are paired by position, each with the picture at its
// place in the other skin when that one's identifier is not unique either.
// The pairs come in a's order, then the pictures only in b, in b's order.
std::vector<PicturePair> PairPictures(const std::vector<PictureEntry>& a, const std::vector<PictureEntry>& b,
                                      Pairing pairing);

}  // namespace skin
