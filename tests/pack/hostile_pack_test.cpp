// Packs made hostile, each refused before it is used with a reason that
// names the pack: names that climb out of a folder, sizes beyond what was
// declared or what a pack may hold, manifests that are no manifest, entries
// missing or not BMP, encrypted and multi-disk ZIPs. The archives are built
// with libzip from a pack made in code, and patched by hand where libzip
// would not write them.

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <zip.h>
#include <nlohmann/json.hpp>

#include "skin/byte_stream.h"
#include "skin/failure.h"
#include "skin/rgba_picture.h"
#include "skin/skin_loader.h"
#include "skin_pack/pack_file.h"
#include "skin_pack/sha256.h"
#include "support/rgba_pattern.h"
#include "support/skin_builder.h"

using namespace skin;
using namespace testsupport;

namespace {

using Bytes = std::vector<unsigned char>;
using Entries = std::vector<std::pair<std::string, Bytes>>;

Bytes bytesOf(const std::string& text) { return Bytes(text.begin(), text.end()); }
std::string textOf(const Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }
// The view is built from the vector's own pointer and length, so callers here keep the vector
// alive for the whole ReadPack call.
ByteView viewOf(const Bytes& bytes) { return ByteView(nullptr, bytes.data(), bytes.size()); }

// Builds a skin file in memory, giving picture i the identifier testId(i), and loads it back, so
// that MakePack gets documents that came through the real loader. The load is checked with EXPECT
// because an ASSERT cannot be used in a function that returns a value.
SkinDocument loaded(const std::vector<Bytes>& pictures) {
    SkinBuilder builder;
    for (size_t i = 0; i < pictures.size(); ++i) builder.addBmp(pictures[i], testId(i));
    MemoryStream file(builder.build().bytes);
    SkinDocument doc;
    EXPECT_EQ(LoadSkin(doc, file), LoadResult::Loaded);
    return doc;
}

// A good pack's entries: manifest.json and pictures/Img-1.bmp.
Entries goodEntries() {
    const RgbaPicture base = patternPicture(4, 3, 1);
    const SkinDocument b = loaded({EncodeRgbaAsBmp(base)});
    // The edited skin differs from the base in the single pixel at (1, 1), so the pack holds
    // exactly one picture. TheGoodPackReads counts on that.
    const SkinDocument e = loaded({EncodeRgbaAsBmp(paintedPicture(base, {{1, 1}}, 0xFFE04021u))});
    const Bytes file = pack::PackBytes(pack::MakePack(b, e), "good.gcfmod");
    zip_error_t error;
    zip_error_init(&error);
    // The 0 tells libzip not to free the buffer: file keeps owning the bytes and must outlive the
    // archive opened on them.
    zip_source_t* source = zip_source_buffer_create(file.data(), file.size(), 0, &error);
    zip_t* archive = zip_open_from_source(source, ZIP_RDONLY, &error);
    Entries entries;
    for (zip_uint64_t i = 0; i < static_cast<zip_uint64_t>(zip_get_num_entries(archive, 0)); ++i) {
        zip_stat_t stat;
        zip_stat_index(archive, i, 0, &stat);
        // stat.size is the size after inflating, so the buffer fits the plain content that
        // zip_fread delivers, not the deflated data.
        Bytes bytes(stat.size);
        zip_file_t* f = zip_fopen_index(archive, i, 0);
        zip_fread(f, bytes.data(), bytes.size());
        zip_fclose(f);
        // The order of the archive is kept. manifestOf, withManifest and several cases rely on it,
        // taking entries[0] as manifest.json and entries[1] as the picture.
        entries.emplace_back(stat.name, std::move(bytes));
    }
    zip_close(archive);
    return entries;
}

// The entries as a ZIP, deflated.
Bytes zipOf(const Entries& entries) {
    zip_error_t error;
    zip_error_init(&error);
    // A null buffer of length 0 makes an empty source in memory, which libzip fills when the
    // archive is closed.
    zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
    zip_t* archive = zip_open_from_source(buffer, ZIP_TRUNCATE, &error);
    // zip_close drops the archive's hold on the source. This extra reference keeps the buffer
    // alive so that the finished ZIP can be read from it below; zip_source_free gives it back.
    zip_source_keep(buffer);
    for (const auto& [name, bytes] : entries) {
        // libzip only borrows these bytes and reads them in zip_close, so the entries must stay
        // alive and unchanged until then.
        zip_source_t* s = zip_source_buffer(archive, bytes.data(), bytes.size(), 0);
        // Without an overwrite flag libzip refuses a name that is already in the archive. Names
        // that occur twice therefore have to be patched in afterwards.
        const zip_int64_t index = zip_file_add(archive, name.c_str(), s, ZIP_FL_ENC_UTF_8);
        EXPECT_GE(index, 0) << name;
        zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE, 9);
    }
    // Deflating and writing happen here, not when entries are added, so the size and the bytes of
    // the buffer may be asked for only after this call.
    EXPECT_EQ(zip_close(archive), 0);
    zip_stat_t stat;
    zip_source_stat(buffer, &stat);
    zip_source_open(buffer);
    Bytes out(stat.size);
    zip_source_read(buffer, out.data(), out.size());
    zip_source_close(buffer);
    zip_source_free(buffer);
    return out;
}

// ZIP stores its numbers with the lowest byte first: the bytes 50 4b 05 06 read as 0x06054b50. The
// upper bytes are widened to uint32_t before the shift, since shifting a promoted int by 24 could
// run into its sign bit.
uint32_t read32(const Bytes& b, size_t at) {
    return b[at] | (uint32_t{b[at + 1]} << 8) | (uint32_t{b[at + 2]} << 16) | (uint32_t{b[at + 3]} << 24);
}
uint16_t read16(const Bytes& b, size_t at) { return static_cast<uint16_t>(b[at] | (b[at + 1] << 8)); }
void write32(Bytes& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<unsigned char>(v >> (8 * i));
}
void write16(Bytes& b, size_t at, uint16_t v) {
    b[at] = static_cast<unsigned char>(v);
    b[at + 1] = static_cast<unsigned char>(v >> 8);
}

// Finds the end of central directory record by its signature, searching backwards from the last
// place it can start: it takes 22 bytes when the archive comment is empty. Only a match ends the
// loop, so the input must be a ZIP that has this record, as those from zipOf do.
size_t endRecord(const Bytes& zip) {
    for (size_t at = zip.size() - 22;; --at)
        if (read32(zip, at) == 0x06054b50) return at;
}

// Calls patch(zip, central header offset, local header offset) for the entry
// named name, or every entry when name is empty.
void patchEntries(Bytes& zip, const std::string& name, const std::function<void(Bytes&, size_t, size_t)>& patch) {
    // The end record holds the number of entries at offset 10 and the offset of the central
    // directory at 16. The walk goes through that directory, where each header gives its local
    // header's offset at 42.
    const size_t end = endRecord(zip);
    size_t at = read32(zip, end + 16);
    for (uint16_t i = 0; i < read16(zip, end + 10); ++i) {
        const uint16_t nameLength = read16(zip, at + 28);
        const std::string entry(zip.begin() + at + 46, zip.begin() + at + 46 + nameLength);
        if (name.empty() || entry == name) patch(zip, at, read32(zip, at + 42));
        // A central header is 46 fixed bytes followed by name, extra field and comment. For
        // manifest.json, with 13 letters and neither of the others, the next header is 59 bytes
        // on. The lengths are partly read after patch has run, so a patch must leave them alone
        // and overwrite in place.
        at += 46 + nameLength + read16(zip, at + 30) + read16(zip, at + 32);
    }
}

// Writes a false uncompressed size into both headers, at 24 in the central one and 22 in the local
// one, so that they agree with each other. The deflated data and its compressed size stay as they
// were.
void declareSize(Bytes& zip, const std::string& name, uint32_t size) {
    patchEntries(zip, name, [size](Bytes& z, size_t central, size_t local) {
        write32(z, central + 24, size);
        write32(z, local + 22, size);
    });
}

// Overwrites in place, so to must be as long as from, or the offsets in the ZIP would no longer
// fit. It must not contain from either: the search resumes at the spot just written and would find
// it again without end.
void replaceAll(Bytes& zip, const std::string& from, const std::string& to) {
    for (auto it = std::search(zip.begin(), zip.end(), from.begin(), from.end()); it != zip.end();
         it = std::search(it, zip.end(), from.begin(), from.end()))
        std::copy(to.begin(), to.end(), it);
}

nlohmann::json manifestOf(const Entries& entries) { return nlohmann::json::parse(textOf(entries[0].second)); }

// Takes the entries by value, so the caller's list keeps its own manifest.
Entries withManifest(Entries entries, const nlohmann::json& manifest) {
    entries[0].second = bytesOf(manifest.dump());
    return entries;
}

struct HostileCase {
    const char* name;
    // A function rather than finished bytes, so that the archive is built when its test runs and
    // not while the tests are being registered.
    std::function<Bytes()> make;
    const char* reason;  // part of the refusal's reason
};

// GoogleTest finds this overload by the argument's type and prints the case's name where it would
// otherwise dump the raw bytes of the struct.
void PrintTo(const HostileCase& c, std::ostream* out) { *out << c.name; }

class HostilePack : public testing::TestWithParam<HostileCase> {};

// The message must name the file exactly, while the reason need only contain the case's text. A
// pack that reads without an exception reaches FAIL.
TEST_P(HostilePack, IsRefusedNamingThePack) {
    const Bytes zip = GetParam().make();
    try {
        pack::ReadPack(viewOf(zip), "hostile.gcfmod");
        FAIL() << "read";
    } catch (const SkinError& e) {
        EXPECT_STREQ(e.what(), "Cannot open file hostile.gcfmod");
        EXPECT_NE(e.reason().find(GetParam().reason), std::string::npos) << e.reason();
    }
}

// Adds one byte under the given name to an otherwise good pack. The manifest is left as it is and
// does not mention the entry.
Bytes withExtraEntry(const std::string& name) {
    Entries entries = goodEntries();
    entries.emplace_back(name, bytesOf("x"));
    return zipOf(entries);
}

INSTANTIATE_TEST_SUITE_P(
    Packs, HostilePack,
    testing::Values(HostileCase{"ParentFolder", [] { return withExtraEntry("pictures/../../evil.bmp"); }, "climbs out"},
                    HostileCase{"AbsolutePath", [] { return withExtraEntry("/etc/evil"); }, "absolute path"},
                    HostileCase{"DriveLetter", [] { return withExtraEntry("C:evil.bmp"); }, "drive letter"},
                    HostileCase{"Backslash", [] { return withExtraEntry("pictures\\Img-1.bmp"); }, "backslash"},
                    HostileCase{"DuplicateName",
                                [] {
                                    // The entry goes in under a name one letter off, because
                                    // libzip would refuse the same name twice. The replacement
                                    // then changes it in the local and the central header alike.
                                    Bytes zip = withExtraEntry("pictures/Img-1.bmQ");
                                    replaceAll(zip, "pictures/Img-1.bmQ", "pictures/Img-1.bmp");
                                    return zip;
                                },
                                "there twice"},
                    HostileCase{"InflatesBeyondItsSize",
                                [] {
                                    Bytes zip = zipOf(goodEntries());
                                    // Only the declared size shrinks. The manifest's data is
                                    // untouched and inflates to more than 100 bytes.
                                    declareSize(zip, "manifest.json", 100);
                                    return zip;
                                },
                                "inflates beyond its declared size"},
                    HostileCase{"EntryBeyondTheBound",
                                [] {
                                    Bytes zip = zipOf(goodEntries());
                                    // 256 << 20 is 268435456, the bound for one picture, so this
                                    // declares a single byte too many.
                                    declareSize(zip, "pictures/Img-1.bmp", (256u << 20) + 1);
                                    return zip;
                                },
                                "beyond 268435456 for one picture"},
                    HostileCase{"EntriesBeyond4GiB",
                                [] {
                                    Entries entries = goodEntries();
                                    for (int i = 0; i < 17; ++i)
                                        entries.emplace_back("pad/" + std::to_string(i), bytesOf("x"));
                                    Bytes zip = zipOf(entries);
                                    // Each size of 255 MiB stays below the 256 MiB allowed for one
                                    // picture, so only the sum is too large: 17 times 255 is 4335
                                    // MiB, beyond 4096. With 16 entries the padding would come to
                                    // 4080 MiB and stay under it.
                                    for (int i = 0; i < 17; ++i)
                                        declareSize(zip, "pad/" + std::to_string(i), 255u << 20);
                                    return zip;
                                },
                                "4 GiB"},
                    HostileCase{"ManifestNotJson",
                                [] {
                                    Entries entries = goodEntries();
                                    entries[0].second = bytesOf("{\"format\": ");
                                    return zipOf(entries);
                                },
                                "manifest.json is not JSON"},
                    HostileCase{"ManifestOver1MiB",
                                [] {
                                    Entries entries = goodEntries();
                                    // Pads with spaces to 1048577 bytes, one over the limit.
                                    // Trailing spaces are valid JSON, so the size is all that is
                                    // wrong with this manifest.
                                    entries[0].second.resize((1u << 20) + 1, ' ');
                                    return zipOf(entries);
                                },
                                "larger than 1048576 bytes"},
                    HostileCase{"ManifestOver4096Pictures",
                                [] {
                                    const Entries entries = goodEntries();
                                    nlohmann::json manifest = manifestOf(entries);
                                    // The good manifest already lists one picture, so 4096 more
                                    // make 4097, one over the limit.
                                    for (int i = 0; i < 4096; ++i)
                                        manifest["pictures"].push_back(nlohmann::json::object());
                                    return zipOf(withManifest(entries, manifest));
                                },
                                "more than 4096 pictures"},
                    HostileCase{"ManifestNamesAMissingEntry",
                                [] {
                                    Entries entries = goodEntries();
                                    // The picture is the last entry. Dropping it leaves the
                                    // manifest naming an entry that is not there.
                                    entries.pop_back();
                                    return zipOf(entries);
                                },
                                "names the entry pictures/Img-1.bmp, which is missing"},
                    HostileCase{"PictureNotABmp",
                                [] {
                                    Entries entries = goodEntries();
                                    const Bytes junk = bytesOf("BM but no picture");
                                    entries[1].second = junk;
                                    nlohmann::json manifest = manifestOf(entries);
                                    // The manifest is given the junk's own length and digest.
                                    // Otherwise the pack could be refused for one of those, before
                                    // the junk is tried as a BMP.
                                    manifest["pictures"][0]["edited"]["storedLength"] = junk.size();
                                    manifest["pictures"][0]["edited"]["sha256"] = pack::Sha256Hex(viewOf(junk));
                                    return zipOf(withManifest(entries, manifest));
                                },
                                "is not a valid BMP picture"},
                    HostileCase{"PictureOtherThanItsDigest",
                                [] {
                                    Entries entries = goodEntries();
                                    // Flipping one bit keeps the length the same, so the digest is
                                    // what has to notice the change.
                                    entries[1].second.back() ^= 1;
                                    return zipOf(entries);
                                },
                                "differs from its SHA-256 digest"},
                    HostileCase{"Encrypted",
                                [] {
                                    Bytes zip = zipOf(goodEntries());
                                    // Bit 0 of the general purpose flags marks an entry as
                                    // encrypted. It is set in both headers, at 8 in the central
                                    // and 6 in the local one, while the data itself stays plain.
                                    patchEntries(zip, "pictures/Img-1.bmp", [](Bytes& z, size_t central, size_t local) {
                                        write16(z, central + 8, static_cast<uint16_t>(read16(z, central + 8) | 1));
                                        write16(z, local + 6, static_cast<uint16_t>(read16(z, local + 6) | 1));
                                    });
                                    return zip;
                                },
                                "encrypted"},
                    HostileCase{"MultiDisk",
                                [] {
                                    Bytes zip = zipOf(goodEntries());
                                    // Offset 4 of the end record is the number of this disk, which
                                    // is 0 for an archive in one piece.
                                    write16(zip, endRecord(zip) + 4, 1);
                                    return zip;
                                },
                                "several disks"},
                    HostileCase{"NotAZip", [] { return bytesOf("GCF skin, not a pack"); }, "not a ZIP file"}),
    [](const testing::TestParamInfo<HostileCase>& p) { return std::string(p.param.name); });

// The counterpart to the refusals: the unpatched pack reads, so each case above is refused for
// what it changed. The temporary ZIP lives until the end of the full expression, which covers the
// ReadPack call.
TEST(HostilePackTest, TheGoodPackReads) {
    const pack::ModPack pack = pack::ReadPack(viewOf(zipOf(goodEntries())), "good.gcfmod");
    EXPECT_EQ(pack.packedCount(), 1u);
    EXPECT_EQ(pack.pictures[0].editedEntry.picture.width(), 4);
}

}  // namespace

namespace {

// A pack the reader would refuse is not written: too many rows, or a
// manifest beyond 1 MiB.
TEST(HostilePackTest, WhatAReaderRefusesIsNeverWritten) {
    // Has the length of a SHA-256 digest in hex, without any picture behind it.
    const std::string digest(64, 'a');
    // Makes a pack of count changed pictures directly in memory, without skins, so that large
    // counts stay cheap. Entry names count from 1 while the positions base and edited count from
    // 0.
    const auto rows = [&](size_t count) {
        pack::ModPack pack;
        pack.baseIdentifiers.resize(count);
        for (size_t i = 0; i < count; ++i) {
            pack::PackedPicture p{.base = i, .edited = i};
            p.edit = PictureDifference::Pixels;
            p.baseFingerprint.storedDigest = p.baseFingerprint.pixelDigest = p.baseFingerprint.colourDigest = digest;
            p.entry = "pictures/Img-" + std::to_string(i + 1) + ".bmp";
            p.sha256 = digest;
            pack.pictures.push_back(std::move(p));
        }
        return pack;
    };
    // Each count meets one limit. 4097 is one row over 4096. 3000 is a permitted number of rows,
    // but at 350 bytes or more a row, with four digests of 64 characters in each, the manifest
    // passes 1048576 bytes.
    for (const size_t count : {size_t{3000}, size_t{4097}}) {
        try {
            pack::PackBytes(rows(count), "big.gcfmod");
            // ADD_FAILURE records the failure and goes on, so the second count is still tried;
            // FAIL would leave the test.
            ADD_FAILURE() << count << " rows written";
        } catch (const SkinError& e) {
            EXPECT_STREQ(e.what(), "Cannot create file big.gcfmod");
        }
    }
    // Rows of the same make are written when there are fewer of them, which shows that the
    // refusals above come from the amount and not from the made-up rows.
    EXPECT_FALSE(pack::PackBytes(rows(1000), "small.gcfmod").empty());
}

}  // namespace
