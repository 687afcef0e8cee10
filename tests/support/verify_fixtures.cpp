/*
 * Builds skins in memory for testing VerifySkin: faulty ones paired with the findings and a report
 * phrase expected for them, and sound ones that must give no finding. Most faults start from one
 * sound 3 x 2 picture, whose record is edited before SkinBuilder lays out the file, so that the
 * damage stays confined to the field under test. Faults in the header or in the layout are set on
 * the builder itself. Where one change unavoidably breaks several rules, each resulting finding is
 * listed in the order reported.
 */
#include "support/verify_fixtures.h"

#include "skin/bmp_fields.h"
#include "skin/byte_stream.h"
#include "skin/picture_table.h"
#include "support/skin_builder.h"

namespace testsupport {

namespace {

using skin::FindingKind;
using Bytes = std::vector<unsigned char>;

// A small sound picture record: 3 x 2 pixels at 24 bits.
RecordSpec record(BmpSpec spec = {.width = 3, .height = 2, .bitsPerPixel = 24}) {
    // In the default picture a row of three 24-bit pixels takes 9 bytes, padded to 12, so the two
    // rows need 24 bytes. Several fixtures below rely on that figure.
    RecordSpec r;
    r.bmp = makeBmp(spec);
    r.width = static_cast<uint16_t>(spec.width);
    // A negative height marks a top-down BMP. The record field is unsigned, so it takes the
    // magnitude: -2 is stored as 2.
    r.height = static_cast<uint16_t>(spec.height < 0 ? -spec.height : spec.height);
    return r;
}

// A skin of one picture whose record is changed by edit before it is stored.
template <class Edit>
Bytes onePicture(Edit edit) {
    // The edit runs after width and height are set from the default BMP. An edit that swaps in a
    // BMP of another size must therefore set both fields too, or the skin gains a dimension
    // mismatch.
    RecordSpec r = record();
    edit(r);
    SkinBuilder b;
    b.addEntry(b.addRecord(std::move(r)));
    return b.build().bytes;
}

// A BmpSpec argument matches this overload and the template equally well, and the language then
// prefers the non-template. Specs therefore come here, while lambdas, which do not convert to
// BmpSpec, go to the template.
Bytes onePicture(const BmpSpec& spec) {
    SkinBuilder b;
    b.addPicture(spec);
    return b.build().bytes;
}

}  // namespace

std::ostream& operator<<(std::ostream& out, const ExpectedFinding& f) {
    out << "kind " << static_cast<int>(f.kind);
    // The index counts from 0 and the display name from 1, so picture 0 prints as Img-1. A finding
    // about the whole file prints the kind alone.
    if (f.picture) out << " at " << skin::DisplayName(*f.picture);
    return out;
}

std::vector<VerifyFixture> faultySkins() {
    std::vector<VerifyFixture> f;
    const auto pic0 = std::optional<size_t>(0);
    const auto pic1 = std::optional<size_t>(1);
    // An empty optional marks a finding about the file as a whole, as opposed to one about picture
    // 0.
    const auto whole = std::optional<size_t>();

    f.push_back({.name = "truncated_header",
                 .skin = Bytes(30, 0),
                 .findings = {{.kind = FindingKind::TruncatedHeader, .picture = whole}},
                 .phrase = "fewer than the 44-byte header"});
    {
        SkinBuilder b;
        // One above the limit of 4096. The builder holds no pictures, so a directory of the
        // claimed size also runs past the data start and the end of the file, which gives three
        // findings for one wrong field.
        b.pictureCountField(4097);
        f.push_back({.name = "too_many_pictures",
                     .skin = b.build().bytes,
                     .findings = {{.kind = FindingKind::TooManyPictures, .picture = whole},
                                  {.kind = FindingKind::DirectoryPastDataStart, .picture = whole},
                                  {.kind = FindingKind::DirectoryPastEnd, .picture = whole}},
                     .phrase = "exceeds 4096"});
    }
    {
        SkinBuilder b;
        b.dataStartField(100000);
        f.push_back({.name = "data_start_past_end",
                     .skin = b.build().bytes,
                     .findings = {{.kind = FindingKind::DataStartPastEnd, .picture = whole}},
                     .phrase = "lies past the end of the file"});
    }
    {
        SkinBuilder b;
        // 50 lies after the 44-byte header but before 64, so the claimed data start falls inside
        // the directory.
        b.dataStartField(50).addPicture({.width = 3, .height = 2, .bitsPerPixel = 24});  // the directory ends at 64
        f.push_back({.name = "directory_past_data_start",
                     .skin = b.build().bytes,
                     .findings = {{.kind = FindingKind::DirectoryPastDataStart, .picture = whole}},
                     .phrase = "past the data start"});
    }
    {
        SkinBuilder b;
        // The entry points far beyond this tiny file, so not even the start of a record can be
        // read there.
        b.addRawEntry(1000000);
        f.push_back({.name = "record_header_past_end",
                     .skin = b.build().bytes,
                     .findings = {{.kind = FindingKind::RecordPastEnd, .picture = pic0}},
                     .phrase = "past the end of the file"});
    }
    // A record's length counts 4 bytes besides the BMP, so 4 + size is the right value. The extra
    // 100 bytes run off the file because this record is the last thing in it.
    f.push_back({.name = "record_past_end",
                 .skin = onePicture([](RecordSpec& r) { r.lengthField = uint32_t(4 + r.bmp.size() + 100); }),
                 .findings = {{.kind = FindingKind::RecordPastEnd, .picture = pic0}},
                 .phrase = "past the end of the file"});
    // 3 is the largest length that is too small: 4 is valid and means an empty image, as in
    // empty_image_record below.
    f.push_back({.name = "record_length_below_4",
                 .skin = onePicture([](RecordSpec& r) { r.lengthField = 3; }),
                 .findings = {{.kind = FindingKind::RecordLengthTooSmall, .picture = pic0}},
                 .phrase = "below 4"});
    // The other end of the range. Taking 4 from 0 in unsigned 32-bit arithmetic would give
    // 4294967292, so the length has to be checked before the subtraction.
    f.push_back({.name = "record_length_0",
                 .skin = onePicture([](RecordSpec& r) { r.lengthField = 0; }),
                 .findings = {{.kind = FindingKind::RecordLengthTooSmall, .picture = pic0}},
                 .phrase = "below 4"});
    {
        // The header's data start lies 8 bytes after the first record; the
        // entry's offset wraps around to reach it.
        SkinBuilder probe;
        probe.addPicture({.width = 3, .height = 2, .bitsPerPixel = 24});
        // The real data start is known only once a skin is laid out, so an identical skin is built
        // first to read it. Moving the start up by 8 leaves the entry needing an offset of -8,
        // which is 4294967288 in 32 bits.
        const uint32_t trueStart = probe.build().dataStart;
        SkinBuilder b;
        b.dataStartField(trueStart + 8).addPicture({.width = 3, .height = 2, .bitsPerPixel = 24});
        f.push_back({.name = "record_before_data_start",
                     .skin = b.build().bytes,
                     .findings = {{.kind = FindingKind::RecordBeforeDataStart, .picture = pic0}},
                     .phrase = "before the data start"});
    }
    {
        // Record 0 claims 20 bytes of record 1; its BMP then also holds more
        // bytes than its file-size field says.
        SkinBuilder b;
        RecordSpec first = record();
        // The 20 extra bytes must stay inside record 1, whose BMP has headers and a 16-byte row. A
        // claim beyond it would run past the end of the file and change the findings.
        first.lengthField = uint32_t(4 + first.bmp.size() + 20);
        b.addEntry(b.addRecord(std::move(first)));
        b.addEntry(b.addRecord(record({.width = 5, .height = 1, .bitsPerPixel = 24})));
        f.push_back({.name = "overlapping_records",
                     .skin = b.build().bytes,
                     .findings = {{.kind = FindingKind::FileSizeField, .picture = pic0},
                                  {.kind = FindingKind::OverlappingRecords, .picture = pic1}},
                     .phrase = "overlaps the record of Img-1"});
    }
    f.push_back({.name = "dimension_mismatch",
                 .skin = onePicture([](RecordSpec& r) {
                     // The record's two fields change and the BMP does not, so the picture still
                     // loads.
                     r.width = 800;
                     r.height = 480;
                 }),
                 .findings = {{.kind = FindingKind::DimensionMismatch, .picture = pic0}},
                 .phrase = "record says 800 x 480, the BMP holds 3 x 2"});
    // The BMP goes but the record still says 3 x 2. With both fields set to 0 the same record is
    // sound, as empty_image_record shows.
    f.push_back({.name = "dimensions_of_empty_image",
                 .skin = onePicture([](RecordSpec& r) { r.bmp.clear(); }),
                 .findings = {{.kind = FindingKind::DimensionMismatch, .picture = pic0}},
                 .phrase = "the BMP is empty"});
    // Offset 2 of a BMP holds its file size. The bytes themselves stay intact, so this is the one
    // finding.
    f.push_back({.name = "file_size_field",
                 .skin = onePicture([](RecordSpec& r) { skin::storeU32LE(r.bmp.data() + 2, 99); }),
                 .findings = {{.kind = FindingKind::FileSizeField, .picture = pic0}},
                 .phrase = "file-size field says 99"});
    // Offset 34 holds the size of the pixel data, here 24 bytes. The wrong value must not be 0,
    // which is allowed for uncompressed rows.
    f.push_back({.name = "image_size_field",
                 .skin = onePicture([](RecordSpec& r) { skin::storeU32LE(r.bmp.data() + 34, 7); }),
                 .findings = {{.kind = FindingKind::ImageSizeField, .picture = pic0}},
                 .phrase = "image-size field says 7"});
    f.push_back({.name = "top_down_rows",
                 .skin = onePicture(BmpSpec{.width = 3, .height = -2, .bitsPerPixel = 24}),
                 .findings = {{.kind = FindingKind::TopDownRows, .picture = pic0}},
                 .phrase = "rows stored top-down (height -2)"});
    {
        // RLE8 whose runs fill two of its four rows and stop there.
        SkinBuilder b;
        // Each pair is a count and a colour, and 0, 0 ends a row. So 4, 1, 0, 0 fills one row of
        // four pixels, and the data stops after two such rows without the 0, 1 that ends a bitmap.
        b.addBmp(testsupport::makeRleBmp(4, 4, 8, {4, 1, 0, 0, 4, 2, 0, 0}));
        f.push_back({.name = "compressed_data_short",
                     .skin = b.build().bytes,
                     .findings = {{.kind = FindingKind::CompressedDataShort, .picture = pic0}},
                     .phrase = "compressed data (8 bytes) ends before the end of the bitmap"});
    }
    {
        BmpSpec cut{.width = 3, .height = 2, .bitsPerPixel = 24};
        // Leaves 21 of the 24 bytes the rows need.
        cut.missingBytes = 3;
        f.push_back({.name = "pixel_rows_short",
                     .skin = onePicture(cut),
                     .findings = {{.kind = FindingKind::PixelDataShort, .picture = pic0}},
                     .phrase = "pixel rows run short: 24 bytes needed"});
    }
    // Offset 10 says where the pixels start; 5000 is beyond the whole BMP, so no row can be read.
    f.push_back({.name = "pixel_offset_past_image",
                 .skin = onePicture([](RecordSpec& r) { skin::storeU32LE(r.bmp.data() + 10, 5000); }),
                 .findings = {{.kind = FindingKind::PixelDataShort, .picture = pic0}},
                 .phrase = "pixel-data offset 5000 lies past"});
    // Breaks the BM signature. The phrase includes the decoder's own message, so rewording that
    // message breaks this fixture.
    f.push_back({.name = "not_a_bmp",
                 .skin = onePicture([](RecordSpec& r) { r.bmp[0] = 'X'; }),
                 .findings = {{.kind = FindingKind::NotDecodable, .picture = pic0}},
                 .phrase = "the image does not load: Bitmap image is not valid"});
    // Offset 26 holds the plane count, which must be 1 in a BMP. The signature is intact here, so
    // the finding comes from the header check.
    f.push_back({.name = "zero_planes",
                 .skin = onePicture([](RecordSpec& r) { skin::storeU16LE(r.bmp.data() + 26, 0); }),
                 .findings = {{.kind = FindingKind::NotDecodable, .picture = pic0}},
                 .phrase = "Bitmap image is not valid"});
    f.push_back({.name = "stored_rows_short",
                 .skin = onePicture([](RecordSpec& r) {
                     // Pixel data at offset 14: passed to the decoder as
                     // stored, its rows must still be whole.
                     r.bmp = makeBmp({.width = 3, .height = 2, .bitsPerPixel = 24, .missingBytes = 3});
                     // Counted from offset 14, the info header's bytes would make up for the 3
                     // missing ones, so a plain length check would pass although the last row is
                     // cut.
                     skin::storeU32LE(r.bmp.data() + skin::bmp::kPixelOffsetField, 14);
                 }),
                 .findings = {{.kind = FindingKind::PixelDataShort, .picture = pic0}},
                 .phrase = "leaves them unchecked"});
    return f;
}

std::vector<std::pair<std::string, Bytes>> soundSkins() {
    std::vector<std::pair<std::string, Bytes>> s;
    s.emplace_back("no_pictures", SkinBuilder().build().bytes);
    {
        SkinBuilder b;
        b.objects(3);
        // At a width of 7 the pixels fill a multiple of 4 bytes only at 32 bits. At 24 bits, for
        // example, a row is 21 bytes padded to 24, so row padding is exercised as well.
        for (int bits : {1, 4, 8, 24, 32})
            b.addPicture({.width = 7, .height = 5, .bitsPerPixel = static_cast<uint16_t>(bits)});
        s.emplace_back("every_depth_with_objects", b.build().bytes);
    }
    {
        SkinBuilder b;
        b.addPicture({.width = 3, .height = 2, .bitsPerPixel = 24})
            .addPicture({.width = 5, .height = 3, .bitsPerPixel = 8})
            .addPicture({.width = 1, .height = 1, .bitsPerPixel = 1});
        // Record order, gaps, padding and trailing bytes are all free as long as no record
        // overlaps another or leaves the file.
        b.placement({2, 0, 1}).gapBetweenRecords(9).paddingBeforeData(16).trailing({1, 2, 3});
        s.emplace_back("records_out_of_order_with_gaps", b.build().bytes);
    }
    {
        SkinBuilder b;
        // Two entries naming the very same record are sharing, not overlap. Compare
        // overlapping_records, where the ranges meet only in part.
        const size_t shared = b.addRecord(record());
        b.addEntry(shared).addEntry(shared);
        s.emplace_back("two_entries_share_a_record", b.build().bytes);
    }
    {
        BmpSpec zero{.width = 4, .height = 2, .bitsPerPixel = 8};
        zero.zeroSizeFields = true;  // image size 0 is allowed for uncompressed rows...
        Bytes bytes = onePicture([&](RecordSpec& r) {
            r.bmp = makeBmp(zero);
            skin::storeU32LE(r.bmp.data() + 2, uint32_t(r.bmp.size()));  // ...the file size must be right
            // record() left 3 x 2 here, which would not match the 4 x 2 BMP.
            r.width = 4;
            r.height = 2;
        });
        s.emplace_back("image_size_left_zero", std::move(bytes));
    }
    // Leaves a record of just its 4 leading bytes, the smallest length accepted.
    s.emplace_back("empty_image_record", onePicture([](RecordSpec& r) {
                       r.bmp.clear();
                       r.width = r.height = 0;
                   }));
    {
        BmpSpec trailingBytes{.width = 3, .height = 2, .bitsPerPixel = 24};
        trailingBytes.extraBytes = 5;  // cut off by the loader; the size fields agree
        s.emplace_back("bytes_after_the_rows", onePicture(trailingBytes));
    }
    return s;
}

}  // namespace testsupport
