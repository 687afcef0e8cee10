/*
 * Turns a ZIP archive, on disk or in memory, back into a ModPack. Both ReadPack overloads open an
 * archive and hand it to readPack, which lists the entries, parses the manifest and then loads the
 * pictures that name an entry. The listing has to come first, because later steps size their
 * buffers from the facts it has checked. Refusals travel as PackRefusal, without the pack's name,
 * until ReadPack turns them into a SkinError that carries it.
 */
#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <zip.h>

#include "pack_manifest.h"
#include "skin/checked_math.h"
#include "skin/failure.h"
#include "skin/normalise.h"
#include "skin_pack/pack_file.h"
#include "skin_pack/sha256.h"

namespace skin::pack {

namespace {

using Archive = std::unique_ptr<zip_t, decltype(&zip_discard)>;

std::string openFailure(int code) {
    switch (code) {
    case ZIP_ER_NOZIP: return "it is not a ZIP file";
    case ZIP_ER_MULTIDISK: return "it is a ZIP split over several disks";
    case ZIP_ER_EXISTS: return "an entry name is there twice";
    default: {
        zip_error_t error;
        zip_error_init_with_code(&error, code);
        // The message belongs to the error object, so it is copied into text before zip_error_fini
        // frees it.
        std::string text = std::string("it is not a readable ZIP file (") + zip_error_strerror(&error) + ")";
        zip_error_fini(&error);
        return text;
    }
    }
}

Archive openArchive(const std::string& path) {
    int code = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
    if (archive == nullptr) {
        // These codes concern the file itself, not its contents, so the system's own reason is
        // reported. cannotOpen gives a SkinError that already names the path, and ReadPack's
        // handler for PackRefusal lets it through unchanged.
        if (code == ZIP_ER_OPEN || code == ZIP_ER_NOENT || code == ZIP_ER_READ) {
            zip_error_t error;
            // For codes tied to a system error libzip picks up errno here, so no call that could
            // change errno belongs between zip_open and this line.
            zip_error_init_with_code(&error, code);
            std::string why = zip_error_strerror(&error);
            zip_error_fini(&error);
            throw cannotOpen(path, why);
        }
        throw PackRefusal(openFailure(code));
    }
    // Discarding rather than closing fits an archive that is only read: there are no changes to
    // write back.
    return Archive(archive, zip_discard);
}

// A name that would lead out of a folder it is unpacked into, or that reads
// otherwise on another system.
std::string unsafeName(const std::string& name) {
    // Each result is the end of the sentence "the entry name 'x' ..."; an empty result means no
    // objection.
    if (name.empty()) return "is empty";
    if (name.find('\\') != std::string::npos) return "holds a backslash";
    if (name.front() == '/') return "is an absolute path";
    if (name.size() >= 2 && name[1] == ':') return "starts with a drive letter";
    if (name.find('\0') != std::string::npos) return "holds a NUL character";
    size_t start = 0;
    while (start <= name.size()) {
        // The last segment has no slash after it, so npos is cut to the name's length. For
        // "a/../b" the segments are [0,1), [2,4) and [5,6), and the second is refused; "a/..b"
        // passes, since its last segment is three characters long.
        const size_t end = std::min(name.find('/', start), name.size());
        if (name.compare(start, end - start, "..") == 0 && end - start == 2) return "climbs out of its folder (..)";
        start = end + 1;
    }
    return {};
}

// What the archive's directory declares: the index by which readEntry opens the entry, and its
// uncompressed size.
struct EntryFacts {
    zip_uint64_t index = 0;
    uint64_t size = 0;
};

// Every entry's name, size and encryption, before any is read.
std::map<std::string, EntryFacts> listEntries(zip_t* archive) {
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    // One more than the picture limit, to leave room for the manifest.
    if (count < 0 || static_cast<uint64_t>(count) > kMaxPackPictures + 1)
        throw PackRefusal("it holds more entries than a pack's " + std::to_string(kMaxPackPictures) +
                          " pictures and manifest");
    std::map<std::string, EntryFacts> entries;
    uint64_t total = 0;
    for (zip_uint64_t i = 0; i < static_cast<zip_uint64_t>(count); ++i) {
        zip_stat_t stat;
        zip_stat_init(&stat);
        // The raw flag keeps names as the bytes stored in the archive; otherwise libzip may
        // convert them from a guessed encoding.
        if (zip_stat_index(archive, i, ZIP_FL_ENC_RAW, &stat) != 0 || (stat.valid & ZIP_STAT_NAME) == 0 ||
            (stat.valid & ZIP_STAT_SIZE) == 0)
            throw PackRefusal("entry " + std::to_string(i + 1) + " cannot be read (" +
                              zip_error_strerror(zip_get_error(archive)) + ")");
        const std::string name(stat.name);
        if (const std::string why = unsafeName(name); !why.empty())
            throw PackRefusal("the entry name '" + name + "' " + why);
        if ((stat.valid & ZIP_STAT_ENCRYPTION_METHOD) != 0 && stat.encryption_method != ZIP_EM_NONE)
            throw PackRefusal("the entry " + name + " is encrypted");
        if (stat.size > kMaxEntryBytes)
            throw PackRefusal("the entry " + name + " declares " + std::to_string(stat.size) + " bytes, beyond " +
                              std::to_string(kMaxEntryBytes) + " for one picture");
        // The sum is checked at each entry, so the loop stops at the first one that passes the
        // limit, and a sum that would wrap around counts as too large.
        const std::optional<uint64_t> sum = checkedAdd(total, stat.size);
        if (!sum || *sum > kMaxPackBytes)
            throw PackRefusal("its entries declare more bytes together than the 4 GiB a skin can hold");
        total = *sum;
        if (!entries.emplace(name, EntryFacts{i, stat.size}).second)
            throw PackRefusal("the entry name " + name + " is there twice");
    }
    return entries;
}

// The entry's bytes: exactly its declared size, and never more.
std::vector<unsigned char> readEntry(zip_t* archive, const std::string& name, const EntryFacts& facts) {
    std::unique_ptr<zip_file_t, decltype(&zip_fclose)> file(zip_fopen_index(archive, facts.index, 0), zip_fclose);
    if (!file)
        throw PackRefusal("the entry " + name + " cannot be read (" + zip_error_strerror(zip_get_error(archive)) + ")");
    // The buffer is sized from the declared size, which listEntries has already held to
    // kMaxEntryBytes.
    std::vector<unsigned char> bytes(static_cast<size_t>(facts.size));
    size_t done = 0;
    while (done < bytes.size()) {
        // zip_fread may return fewer bytes than asked for, hence the loop.
        const zip_int64_t n = zip_fread(file.get(), bytes.data() + done, bytes.size() - done);
        if (n < 0) throw PackRefusal("the entry " + name + " cannot be read (" + zip_file_strerror(file.get()) + ")");
        if (n == 0) throw PackRefusal("the entry " + name + " ends before its declared size");
        done += static_cast<size_t>(n);
    }
    // One more byte is asked for, even for an empty entry. With 10 bytes declared and 12 in the
    // stream, the loop fills 10 and this read returns 1, which is refused. Reaching the end is
    // also when libzip compares the CRC, so a mismatch shows up here as a negative result.
    unsigned char beyond = 0;
    const zip_int64_t more = zip_fread(file.get(), &beyond, 1);
    if (more != 0)
        throw PackRefusal("the entry " + name +
                          (more > 0 ? " inflates beyond its declared size" : " cannot be read (") +
                          (more > 0 ? "" : std::string(zip_file_strerror(file.get())) + ")"));
    return bytes;
}

void readPicture(zip_t* archive, const std::map<std::string, EntryFacts>& entries, PackedPicture& p) {
    const auto entry = entries.find(p.entry);
    if (entry == entries.end()) throw PackRefusal("the manifest names the entry " + p.entry + ", which is missing");
    // Compared before reading, so a size that disagrees with the manifest costs no decompression.
    if (entry->second.size != p.storedLength)
        throw PackRefusal("the entry " + p.entry + " holds " + std::to_string(entry->second.size) +
                          " bytes; the manifest says " + std::to_string(p.storedLength));
    p.bmp = readEntry(archive, p.entry, entry->second);
    // The null owner only borrows p.bmp for the length of the call. The digest is checked before
    // decoding, so altered bytes never reach the decoder.
    if (Sha256Hex(ByteView(nullptr, p.bmp.data(), p.bmp.size())) != p.sha256)
        throw PackRefusal("the entry " + p.entry + " differs from its SHA-256 digest in the manifest");
    try {
        p.editedEntry.picture = DecodeStoredPicture(p.bmp);
    } catch (const SkinError& e) {
        throw PackRefusal("the entry " + p.entry + " is not a valid BMP picture (" + WithReason(e) + ")");
    }
    // The record length is the BMP's size plus 4: a 1000-byte picture gives 1004. Width and height
    // come from the decoded picture, not from the manifest.
    p.editedEntry.recordLength = static_cast<uint32_t>(p.bmp.size() + 4);
    p.editedEntry.width = static_cast<uint16_t>(p.editedEntry.picture.width());
    p.editedEntry.height = static_cast<uint16_t>(p.editedEntry.picture.height());
}

ModPack readPack(zip_t* archive) {
    const std::map<std::string, EntryFacts> entries = listEntries(archive);
    const auto manifest = entries.find(kManifestName);
    if (manifest == entries.end()) throw PackRefusal("it has no manifest.json");
    // Checking the declared size is enough, since readEntry returns exactly that many bytes or
    // throws.
    if (manifest->second.size > kMaxManifestBytes)
        throw PackRefusal("its manifest.json is larger than " + std::to_string(kMaxManifestBytes) + " bytes");
    const std::vector<unsigned char> text = readEntry(archive, kManifestName, manifest->second);
    ModPack pack = ParseManifest(std::string_view(reinterpret_cast<const char*>(text.data()), text.size()));
    for (PackedPicture& p : pack.pictures)
        if (!p.entry.empty()) readPicture(archive, entries, p);
    return pack;
}

Archive openBytes(ByteView bytes) {
    zip_error_t error;
    zip_error_init(&error);
    // The 0 tells libzip not to free the buffer. It is borrowed, so the bytes must outlive the
    // archive.
    zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
    if (source == nullptr) throw PackRefusal(zip_error_strerror(&error));
    zip_t* archive = zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error);
    if (archive == nullptr) {
        // A failed open leaves the source with the caller; after a successful one the archive owns
        // it and zip_discard releases it.
        zip_source_free(source);
        const int code = zip_error_code_zip(&error);
        zip_error_fini(&error);
        throw PackRefusal(openFailure(code));
    }
    return Archive(archive, zip_discard);
}

}  // namespace

ModPack ReadPack(const std::string& path) {
    try {
        const Archive archive = openArchive(path);
        return readPack(archive.get());
    } catch (const PackRefusal& refusal) {
        throw cannotOpen(path, refusal.what());
    }
}

ModPack ReadPack(ByteView bytes, const std::string& name) {
    try {
        const Archive archive = openBytes(bytes);
        return readPack(archive.get());
    } catch (const PackRefusal& refusal) {
        throw cannotOpen(name, refusal.what());
    }
}

}  // namespace skin::pack
