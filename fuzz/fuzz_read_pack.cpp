// ReadPack on arbitrary bytes. A hostile pack is refused with the pack's
// name and a reason, never by anything else; what it accepts holds only
// what a pack may hold, and writes back into a pack that reads the same.

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "skin/byte_view.h"
#include "skin/failure.h"
#include "skin_pack/pack_file.h"

namespace {

using fuzzsupport::fail;

// Passed to both the reads and the write; the refusal check expects this same name in the message.
constexpr const char* kName = "fuzz.gcfmod";

void checkAccepted(const skin::pack::ModPack& pack) {
    if (pack.pictures.size() > skin::pack::kMaxPackPictures ||
        pack.baseIdentifiers.size() > skin::pack::kMaxPackPictures)
        fail("a pack with more pictures than a pack may hold");
    for (const skin::pack::PackedPicture& p : pack.pictures) {
        if (!p.base && !p.edited) fail("a row with neither picture");
        // Base is an index into baseIdentifiers: with 3 identifiers, 0 to 2 pass and 3 fails.
        if (p.base && *p.base >= pack.baseIdentifiers.size()) fail("a row beyond BASE's pictures");
        // A row with an empty entry is exempt from the length check.
        if (!p.entry.empty() && p.bmp.size() != p.storedLength) fail("a picture of another length than declared");
    }
}

// Nothing is caught here: a SkinError from writing or rereading an accepted pack leaves the target
// uncaught and ends the run, so it counts as a finding.
void checkRoundTrip(const skin::pack::ModPack& pack) {
    const std::vector<unsigned char> bytes = skin::pack::PackBytes(pack, kName);
    const skin::pack::ModPack again = skin::pack::ReadPack(skin::ByteView(nullptr, bytes.data(), bytes.size()), kName);
    // The picture counts must match before the loop below, which uses one index for both lists.
    if (again.note != pack.note || again.pairing != pack.pairing || again.baseIdentifiers != pack.baseIdentifiers ||
        again.pictures.size() != pack.pictures.size())
        fail("a pack written back reads otherwise");
    for (size_t i = 0; i < pack.pictures.size(); ++i) {
        const skin::pack::PackedPicture &a = pack.pictures[i], &b = again.pictures[i];
        if (a.base != b.base || a.edited != b.edited || a.entry != b.entry || a.bmp != b.bmp ||
            !(a.baseFingerprint == b.baseFingerprint))
            fail("a picture of a pack written back reads otherwise");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    skin::pack::ModPack pack;
    try {
        pack = skin::pack::ReadPack(skin::ByteView(nullptr, data, size), kName);
    } catch (const skin::SkinError& e) {
        // The whole text must equal "Cannot open file fuzz.gcfmod"; the cause is expected apart
        // from it, in reason(). An exception of another type is not caught and stops the run.
        if (std::string(e.what()) != std::string("Cannot open file ") + kName || e.reason().empty())
            fail("a refusal that does not name the pack with a reason");
        return 0;
    }
    // The limits are checked first, so the round trip only handles packs that passed them.
    checkAccepted(pack);
    checkRoundTrip(pack);
    return 0;
}
