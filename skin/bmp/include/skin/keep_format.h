#pragma once
// Keep-format conversion: new pixels encoded in the pixel format of the picture
// they replace, so that a picture edited elsewhere goes back to a head unit in
// the format its firmware reads.
//
//   24 bits                copied.
//   16 and 32 bits         a pixel that shows the stored pixel's colour stays
//                          as stored; any other has each channel put into the
//                          stored masks, rounded to nearest, and the bits no
//                          mask covers (the top bit of 5-5-5) kept from the
//                          stored pixel when the size is unchanged, else set
//                          to the stored picture's most common value of them.
//                          The fourth byte of a 32-bit pixel, when no mask
//                          reaches into it, takes the source's alpha when the
//                          source has alpha, and follows the rule of spare
//                          bits otherwise: it never turns from 0 into 255.
//   1, 2, 4 and 8 bits     the stored colour table; each pixel becomes the
//                          nearest table colour (the stored pixel's own index
//                          when it shows that colour exactly).
//   RLE                    stored uncompressed, same bits and colour table.
//
// Headers, masks, colour table and resolution are the stored picture's; the
// result is written as Bitmap::encode writes a picture, so an unedited picture
// converts to exactly its stored encoding.

#include <cstdint>
#include <string>
#include <vector>

#include "skin/bitmap.h"
#include "skin/rgba_picture.h"

namespace skin {

struct KeptFormat {
    std::vector<unsigned char> bmp;  // the BMP file to store
    // Pixels whose colour the stored format cannot show: not a table colour,
    // or a channel value that is none of the ways a program shows the
    // channel's nearest level (scaled to 255, shifted, or its bits repeated).
    uint64_t inexactPixels = 0;
    bool uncompressed = false;  // the stored picture was RLE and is now stored uncompressed
};

// Raises std::invalid_argument for an empty stored picture or source (there
// is no format to keep, or nothing to keep it for), and "Picture file too
// large for a skin record" when the result would not fit a record.
KeptFormat EncodeInStoredFormat(const Bitmap& stored, const RgbaPicture& source);

// A picture's pixel format as keep-format keeps it and the import and the
// comparison of skins name it: bits, RLE, bit-field masks and colour-table
// size ("16 bits, bit fields F800/7E0/1F", "8 bits, 52 colours"); "no
// picture" for the empty one.
std::string DescribePixelFormat(const Bitmap& picture);

// What a keep-format conversion could not keep, worded once for every
// command that converts (the folder import, the carry); each front end only
// lays the notes out.
enum class KeptFormatNoteKind {
    Format,        // the source's pixel format differs from the stored one: converted
    Inexact,       // pixels the stored format cannot show exactly
    Uncompressed,  // the stored picture was compressed (RLE) and is written uncompressed
};
struct KeptFormatNote {
    KeptFormatNoteKind kind;
    std::string text;
};
// Whose pictures the notes speak of: empty names for a single skin ("format
// 24 bits, stored 8 bits, 16 colours; converted to the stored format", "3
// pixels not exact in the stored format", "stored compressed (RLE); written
// uncompressed"); named ones between skins (source "EDITED", stored "NEW":
// "format 24 bits in EDITED, stored 32 bits in NEW; converted to NEW's
// format", "... not exact in NEW's stored format", "stored compressed (RLE)
// in NEW; written uncompressed").
struct KeptFormatNames {
    std::string source;
    std::string stored;
};
// The notes for kept, converted from source (null when the source is no BMP
// and has no format of its own to name) into the format of stored, in the
// order Format, Inexact, Uncompressed; none that do not apply.
std::vector<KeptFormatNote> DescribeKeptFormat(const Bitmap* source, const Bitmap& stored, const KeptFormat& kept,
                                               const KeptFormatNames& names = {});

}  // namespace skin
