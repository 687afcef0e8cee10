#include "support/verify_fixtures.h"

#include "support/skin_builder.h"
#include "skin/byte_stream.h"
#include "skin/picture_table.h"

namespace testsupport {

namespace {

using skin::FindingKind;
using Bytes = std::vector<unsigned char>;

// A small sound picture record: 3 x 2 pixels at 24 bits.
RecordSpec record(BmpSpec spec = {3, 2, 24}) {
    RecordSpec r;
    r.bmp = makeBmp(spec);
    r.width = static_cast<uint16_t>(spec.width);
    r.height = static_cast<uint16_t>(spec.height < 0 ? -spec.height : spec.height);
    return r;
}

// A skin of one picture whose record is changed by edit before it is stored.
template <class Edit>
Bytes onePicture(Edit edit) {
    RecordSpec r = record();
    edit(r);
    SkinBuilder b;
    b.addEntry(b.addRecord(std::move(r)));
    return b.build().bytes;
}

Bytes onePicture(const BmpSpec& spec) {
    SkinBuilder b;
    b.addPicture(spec);
    return b.build().bytes;
}

}  // namespace

std::ostream& operator<<(std::ostream& out, const ExpectedFinding& f) {
    out << "kind " << static_cast<int>(f.kind);
    if (f.picture) out << " at " << skin::DisplayName(*f.picture);
    return out;
}

std::vector<VerifyFixture> faultySkins() {
    std::vector<VerifyFixture> f;
    const auto pic0 = std::optional<size_t>(0);
    const auto pic1 = std::optional<size_t>(1);
    const auto whole = std::optional<size_t>();

    f.push_back({"truncated_header", Bytes(30, 0), {{FindingKind::TruncatedHeader, whole}}, "fewer than the 44-byte header"});
    {
        SkinBuilder b;
        b.pictureCountField(4097);
        f.push_back({"too_many_pictures", b.build().bytes,
                     {{FindingKind::TooManyPictures, whole},
                      {FindingKind::DirectoryPastDataStart, whole},
                      {FindingKind::DirectoryPastEnd, whole}},
                     "exceeds 4096"});
    }
    {
        SkinBuilder b;
        b.dataStartField(100000);
        f.push_back({"data_start_past_end", b.build().bytes, {{FindingKind::DataStartPastEnd, whole}},
                     "lies past the end of the file"});
    }
    {
        SkinBuilder b;
        b.dataStartField(50).addPicture({3, 2, 24});  // the directory ends at 64
        f.push_back({"directory_past_data_start", b.build().bytes, {{FindingKind::DirectoryPastDataStart, whole}},
                     "past the data start"});
    }
    {
        SkinBuilder b;
        b.addRawEntry(1000000);
        f.push_back({"record_header_past_end", b.build().bytes, {{FindingKind::RecordPastEnd, pic0}},
                     "past the end of the file"});
    }
    f.push_back({"record_past_end", onePicture([](RecordSpec& r) { r.lengthField = uint32_t(4 + r.bmp.size() + 100); }),
                 {{FindingKind::RecordPastEnd, pic0}}, "past the end of the file"});
    f.push_back({"record_length_below_4", onePicture([](RecordSpec& r) { r.lengthField = 3; }),
                 {{FindingKind::RecordLengthTooSmall, pic0}}, "below 4"});
    f.push_back({"record_length_0", onePicture([](RecordSpec& r) { r.lengthField = 0; }),
                 {{FindingKind::RecordLengthTooSmall, pic0}}, "below 4"});
    {
        // The header's data start lies 8 bytes after the first record; the
        // entry's offset wraps around to reach it.
        SkinBuilder probe;
        probe.addPicture({3, 2, 24});
        const uint32_t trueStart = probe.build().dataStart;
        SkinBuilder b;
        b.dataStartField(trueStart + 8).addPicture({3, 2, 24});
        f.push_back({"record_before_data_start", b.build().bytes, {{FindingKind::RecordBeforeDataStart, pic0}},
                     "before the data start"});
    }
    {
        // Record 0 claims 20 bytes of record 1; its BMP then also holds more
        // bytes than its file-size field says.
        SkinBuilder b;
        RecordSpec first = record();
        first.lengthField = uint32_t(4 + first.bmp.size() + 20);
        b.addEntry(b.addRecord(std::move(first)));
        b.addEntry(b.addRecord(record({5, 1, 24})));
        f.push_back({"overlapping_records", b.build().bytes,
                     {{FindingKind::FileSizeField, pic0}, {FindingKind::OverlappingRecords, pic1}}, "overlaps the record of Img-1"});
    }
    f.push_back({"dimension_mismatch", onePicture([](RecordSpec& r) { r.width = 800; r.height = 480; }),
                 {{FindingKind::DimensionMismatch, pic0}}, "record says 800 x 480, the BMP holds 3 x 2"});
    f.push_back({"dimensions_of_empty_image", onePicture([](RecordSpec& r) { r.bmp.clear(); }),
                 {{FindingKind::DimensionMismatch, pic0}}, "the BMP is empty"});
    f.push_back({"file_size_field", onePicture([](RecordSpec& r) { skin::storeU32LE(r.bmp.data() + 2, 99); }),
                 {{FindingKind::FileSizeField, pic0}}, "file-size field says 99"});
    f.push_back({"image_size_field", onePicture([](RecordSpec& r) { skin::storeU32LE(r.bmp.data() + 34, 7); }),
                 {{FindingKind::ImageSizeField, pic0}}, "image-size field says 7"});
    f.push_back({"top_down_rows", onePicture(BmpSpec{3, -2, 24}), {{FindingKind::TopDownRows, pic0}},
                 "rows stored top-down (height -2)"});
    {
        BmpSpec rle{4, 4, 8};
        rle.compression = 1;  // RLE8, holding less than stride x height
        rle.missingBytes = 6;
        f.push_back({"compressed_data_short", onePicture(rle), {{FindingKind::CompressedDataShort, pic0}},
                     "compressed data (10 bytes) is shorter than stride x height (16 bytes)"});
    }
    {
        BmpSpec cut{3, 2, 24};
        cut.missingBytes = 3;
        f.push_back({"pixel_rows_short", onePicture(cut), {{FindingKind::PixelDataShort, pic0}},
                     "pixel rows run short: 24 bytes needed"});
    }
    f.push_back({"pixel_offset_past_image", onePicture([](RecordSpec& r) { skin::storeU32LE(r.bmp.data() + 10, 5000); }),
                 {{FindingKind::PixelDataShort, pic0}}, "pixel-data offset 5000 lies past"});
    f.push_back({"not_a_bmp", onePicture([](RecordSpec& r) { r.bmp[0] = 'X'; }), {{FindingKind::NotDecodable, pic0}},
                 "the image does not load: Bitmap image is not valid"});
    f.push_back({"zero_planes", onePicture([](RecordSpec& r) { skin::storeU16LE(r.bmp.data() + 26, 0); }),
                 {{FindingKind::NotDecodable, pic0}}, "Bitmap image is not valid"});
    return f;
}

std::vector<std::pair<std::string, Bytes>> soundSkins() {
    std::vector<std::pair<std::string, Bytes>> s;
    s.emplace_back("no_pictures", SkinBuilder().build().bytes);
    {
        SkinBuilder b;
        b.objects(3);
        for (int bits : {1, 4, 8, 24, 32}) b.addPicture({7, 5, static_cast<uint16_t>(bits)});
        s.emplace_back("every_depth_with_objects", b.build().bytes);
    }
    {
        SkinBuilder b;
        b.addPicture({3, 2, 24}).addPicture({5, 3, 8}).addPicture({1, 1, 1});
        b.placement({2, 0, 1}).gapBetweenRecords(9).paddingBeforeData(16).trailing({1, 2, 3});
        s.emplace_back("records_out_of_order_with_gaps", b.build().bytes);
    }
    {
        SkinBuilder b;
        const size_t shared = b.addRecord(record());
        b.addEntry(shared).addEntry(shared);
        s.emplace_back("two_entries_share_a_record", b.build().bytes);
    }
    {
        BmpSpec zero{4, 2, 8};
        zero.zeroSizeFields = true;  // image size 0 is allowed for uncompressed rows...
        Bytes bytes = onePicture([&](RecordSpec& r) {
            r.bmp = makeBmp(zero);
            skin::storeU32LE(r.bmp.data() + 2, uint32_t(r.bmp.size()));  // ...the file size must be right
            r.width = 4;
            r.height = 2;
        });
        s.emplace_back("image_size_left_zero", std::move(bytes));
    }
    s.emplace_back("empty_image_record", onePicture([](RecordSpec& r) {
                       r.bmp.clear();
                       r.width = r.height = 0;
                   }));
    {
        BmpSpec trailingBytes{3, 2, 24};
        trailingBytes.extraBytes = 5;  // cut off by the loader; the size fields agree
        s.emplace_back("bytes_after_the_rows", onePicture(trailingBytes));
    }
    return s;
}

}  // namespace testsupport
