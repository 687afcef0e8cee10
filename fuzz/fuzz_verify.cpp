// VerifySkin on arbitrary bytes. The check reads a hostile skin without
// failing itself: it reports, it does not raise. Every finding names a listed
// picture or the skin as a whole. And what it passes as sound is sound: a
// skin without findings loads whole, and saves to a skin that loads again.

#include <cstdint>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "skin/byte_stream.h"
#include "skin/failure.h"
#include "skin/picture_table.h"
#include "skin/skin_format.h"
#include "skin/skin_loader.h"
#include "skin/skin_writer.h"
#include "skin/verify.h"

namespace {

using fuzzsupport::fail;

void checkFinding(const skin::Finding& finding, uint16_t pictureCount) {
    if (finding.message.empty()) fail("a finding without a message");
    const std::string line = skin::FormatFinding(finding);
    if (finding.picture) {
        if (*finding.picture >= pictureCount) fail("a finding names a picture the directory does not list");
        if (line.rfind(skin::DisplayName(*finding.picture) + ": ", 0) != 0)
            fail("a picture's finding without its name");
    } else if (line.rfind("skin: ", 0) != 0) {
        fail("a finding on the whole skin without \"skin: \"");
    }
}

// A skin the check passed: the loader and the writer must take it.
void checkSound(const std::vector<unsigned char>& bytes, uint16_t pictureCount) {
    skin::MemoryStream source(bytes);
    skin::SkinDocument doc;
    try {
        if (skin::LoadSkin(doc, source) != skin::LoadResult::Loaded) fail("a skin without findings is refused");
    } catch (const skin::SkinError& e) {
        std::fprintf(stderr, "load: %s\n", e.what());
        fail("a skin without findings fails to load");
    }
    if (doc.entries().size() != pictureCount) fail("a skin without findings loads another number of pictures");

    uint64_t encoded = 0;
    for (const auto& entry : doc.entries()) encoded += entry.picture.encodedSize();
    if (encoded > fuzzsupport::kMaxEncodedBytes) return;
    const std::string& saved = fuzzsupport::workspace().savedPath;
    try {
        skin::WriteSkin(doc, source, saved);
        skin::SkinDocument reloaded;
        if (skin::LoadSkin(reloaded, saved) != skin::LoadResult::Loaded) fail("the saved skin is refused");
    } catch (const skin::SkinError& e) {
        std::fprintf(stderr, "save or reload: %s\n", e.what());
        fail("a skin without findings does not save to a skin that loads");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<unsigned char> bytes(data, data + size);
    skin::MemoryStream file(bytes);
    std::vector<skin::Finding> findings;
    try {
        findings = skin::VerifySkin(file);
    } catch (const skin::SkinError& e) {
        std::fprintf(stderr, "verify: %s\n", e.what());
        fail("the check raised instead of reporting");
    }
    if (size < skin::kHeaderSize) {
        if (findings.size() != 1 || findings[0].kind != skin::FindingKind::TruncatedHeader)
            fail("a cut header is not the one finding");
        return 0;
    }
    skin::MemoryStream header(bytes);
    const uint16_t pictureCount = skin::ReadSkinHeader(header).pictureCount;
    for (const skin::Finding& finding : findings) checkFinding(finding, pictureCount);
    if (findings.empty()) checkSound(bytes, pictureCount);
    return 0;
}
