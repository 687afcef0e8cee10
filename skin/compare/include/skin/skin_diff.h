#pragma once
// Two skins compared picture by picture: one row per pair of pictures (or
// picture found in one skin only), each saying how the two differ, and what
// the skins hold before their pictures compared byte for byte. A firmware
// update's skin against the one it replaces, or an edited skin against its
// original.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "skin/byte_stream.h"
#include "skin/head_diff.h"
#include "skin/observer.h"
#include "skin/picture_pairing.h"
#include "skin/picture_table.h"
#include "skin/pixel_diff.h"
#include "skin/skin_file.h"

namespace skin {

// How two paired pictures differ, from the least to the most. Bytes count as
// the picture's stored BMP (as the load keeps it) with its record's length,
// width and height fields.
enum class PictureDifference {
    Identical,   // the same bytes
    SamePixels,  // other bytes, the same pixels (alpha included): another encoding
    Pixels,      // pixels differ; the same size and format
    Format,      // pixels differ, and so does the format (bits, masks or colour table)
    Size,        // the pictures' widths or heights differ
    OnlyInA,     // no picture of the second skin pairs with it
    OnlyInB,     // no picture of the first skin pairs with it
};

// "identical", "same pixels", "pixels", "format", "size", "only in A", "only in B".
const char* DifferenceName(PictureDifference difference);

// Which parts of the pixel format differ. Masks count only between two 16-
// or 32-bit pictures, the colour table (its entries' colours and number)
// wherever either picture has one.
struct FormatChange {
    bool bits = false;
    bool masks = false;
    bool colourTable = false;

    bool any() const { return bits || masks || colourTable; }
};

struct PictureComparison {
    PictureDifference kind = PictureDifference::Identical;
    PixelDiff pixels{};     // SamePixels, Pixels, Format: the changed pixels (none for SamePixels)
    FormatChange format{};  // every kind but Size: what differs in the format
};

// Compares two entries' pictures: the bytes first, and only when they differ
// the decoded pixels. Two pictures that never decoded (the empty picture)
// are of one size and the same pixels.
PictureComparison ComparePictures(const PictureEntry& a, const PictureEntry& b);

struct DiffRow {
    PicturePair pair{};  // the pictures' indexes in each skin, and how they were paired
    PictureDifference kind = PictureDifference::Identical;
    PixelDiff pixels{};
    FormatChange format{};
    bool identifierDiffers = false;  // both pictures present, with different identifiers
};

struct SkinDiff {
    Pairing pairing = Pairing::Position;  // what was asked; each row says how it was paired
    HeadDiff head{};
    std::vector<DiffRow> rows{};

    size_t count(PictureDifference kind) const;
    // Nothing differs: every row identical, with the same identifier, and
    // the same bytes before the pictures. Where each record lies (the
    // directory's record offsets) is not compared.
    bool same() const;
};

struct DiffOptions {
    Pairing pairBy = Pairing::Position;
};

// Compares two loaded skins (each must have loaded completely: a document
// whose load failed or was refused raises std::invalid_argument, as it
// holds only some of its pictures). The pictures are compared as the
// documents hold them, replaced pictures included; the bytes before the
// pictures are read from fileA and fileB, the skins' files. Reports the
// progress range (the rows) and, after each row, its index. Raises the
// files' read failures.
SkinDiff DiffSkins(const SkinDocument& a, ByteStream& fileA, const SkinDocument& b, ByteStream& fileB,
                   const DiffOptions& options = {}, SkinObserver& observer = silentObserver());

// For each row, the pictures it compared (null for the side it lacks),
// valid only during the call.
using DiffVisitor = std::function<void(const DiffRow& row, const PictureEntry* a, const PictureEntry* b)>;

// The same for two skins read picture by picture (SkinFile): only the two
// pictures of the row being compared are held, and each is read once. A
// row's pictures fail as loadEntry fails them. visit, when given, sees each
// row's pictures, also those only in one skin.
SkinDiff DiffSkins(const PictureSource& a, ByteStream& fileA, const PictureSource& b, ByteStream& fileB,
                   const DiffOptions& options = {}, SkinObserver& observer = silentObserver(),
                   const DiffVisitor& visit = nullptr);

// The same with each skin's file opened again from the document's path.
SkinDiff DiffSkins(const SkinDocument& a, const SkinDocument& b, const DiffOptions& options = {},
                   SkinObserver& observer = silentObserver());

}  // namespace skin
