// LoadSkin on arbitrary bytes, then, for a skin that loads, WriteSkin and a
// second load of what it wrote: the new skin must load to the same table,
// its compressed pictures to the very bytes they were stored as.
//
// The skin is read from memory; the written skin goes to a private folder on
// tmpfs.

#include <cstdint>

#include "fuzz_support.h"
#include "heap_meter.h"
#include "skin/byte_stream.h"
#include "skin/failure.h"
#include "skin/skin_format.h"
#include "skin/skin_loader.h"
#include "skin/skin_writer.h"

namespace {

void checkSameTable(const skin::SkinDocument& a, const skin::SkinDocument& b) {
    using fuzzsupport::fail;
    if (a.entries().size() != b.entries().size() || a.names() != b.names()) fail("reloaded skin lists other pictures");
    for (size_t i = 0; i < a.entries().size(); ++i) {
        const auto& x = a.entries()[i];
        const auto& y = b.entries()[i];
        if (x.identifier != y.identifier) fail("reloaded identifier differs");
        if (x.width != y.width || x.height != y.height) fail("reloaded width/height fields differ");
        // An empty picture (a width or row count of 0) is saved as a record
        // without BMP bytes and comes back as the 0 x 0 picture.
        if (x.picture.empty() != y.picture.empty()) fail("reloaded picture is empty or not as before");
        if (!x.picture.empty() && (x.picture.width() != y.picture.width() || x.picture.height() != y.picture.height()))
            fail("reloaded picture dimensions differ");
        // Run-length data passes the load whole and is written back as stored.
        if (x.picture.isCompressed() && !x.picture.empty() && !y.picture.sameBytes(x.picture))
            fail("a compressed picture was not saved as stored");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::Workspace& w = fuzzsupport::workspace();
    skin::MemoryStream skinBytes(std::vector<unsigned char>(data, data + size));

    skin::SkinDocument doc;
    {
        heapmeter::Scope heap;
        try {
            skin::LoadSkin(doc, skinBytes);
        } catch (const skin::SkinError&) {}
        heap.report(size);
    }
    if (doc.entries().size() > skin::kMaxPictures) fuzzsupport::fail("more entries than the table holds");
    if (doc.state() != skin::LoadState::Loaded) return 0;
    // Run-length data passes the load whole: the picture holds its record's BMP.
    for (const auto& entry : doc.entries()) {
        if (entry.picture.isCompressed() && !entry.picture.empty() &&
            entry.picture.encodedSize() + skin::kRecordDimensionsSize != entry.recordLength)
            fuzzsupport::fail("a compressed picture does not hold its whole record");
    }

    // Every listed entry is written out, also when many list one record, and
    // rows that start after a colour table reaching past the pixel offset are
    // written in full: such saves are skipped past 16 MiB, as the other
    // targets skip such encodings.
    uint64_t encoded = 0;
    for (const auto& entry : doc.entries()) encoded += entry.picture.encodedSize();
    if (encoded > fuzzsupport::kMaxEncodedBytes) return 0;

    try {
        skin::WriteSkin(doc, skinBytes, w.savedPath);
    } catch (const skin::SkinError&) {
        return 0;  // e.g. a directory reaching past the data start: refused
    }
    // A data start inside the 44-byte header carries a cut header, which
    // need not load again; every other saved skin must.
    if (doc.head().dataStart < skin::kHeaderSize) return 0;
    skin::SkinDocument reloaded;
    try {
        if (skin::LoadSkin(reloaded, w.savedPath) != skin::LoadResult::Loaded)
            fuzzsupport::fail("the saved skin does not load");
    } catch (const skin::SkinError& e) {
        std::fprintf(stderr, "reload: %s\n", e.what());
        fuzzsupport::fail("the saved skin fails to load");
    }
    checkSameTable(doc, reloaded);
    return 0;
}
