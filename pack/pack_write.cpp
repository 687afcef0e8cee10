/*
 * Packs a ModPack into ZIP bytes and, for WritePack, puts them in a file. PackBytes checks the
 * limits and builds the manifest text, then zipBytes assembles the archive in memory through
 * addEntry. Data is lent to libzip rather than copied, so the pack and the manifest text must stay
 * alive until zip_close has compressed them.
 */
#include <memory>
#include <string>
#include <vector>

#include <zip.h>

#include "pack_manifest.h"
#include "skin/failure.h"
#include "skin/temporary_file.h"
#include "skin_pack/pack_file.h"

namespace skin::pack {

namespace {

// Every entry dated 1980-01-01 00:00 (the ZIP's first day), so that one
// modification packs into the same bytes whenever it is packed.
constexpr zip_uint16_t kDosDate = (0 << 9) | (1 << 5) | 1;

std::string zipFailure(zip_t* archive) { return zip_error_strerror(zip_get_error(archive)); }

// The target only names the pack in failure messages. The entry's bytes are read when the archive
// is closed, not here.
void addEntry(zip_t* archive, const std::string& name, const void* data, size_t size, const std::string& target) {
    zip_source_t* source = zip_source_buffer(archive, data, size, 0);
    if (source == nullptr) throw cannotCreate(target, zipFailure(archive));
    const zip_int64_t index = zip_file_add(archive, name.c_str(), source, ZIP_FL_ENC_UTF_8);
    if (index < 0) {
        // The archive takes over the source only when the add succeeds; until then it must be
        // freed here.
        zip_source_free(source);
        throw cannotCreate(target, zipFailure(archive));
    }
    const auto i = static_cast<zip_uint64_t>(index);
    // A fixed method and level, like the fixed date, keep the output repeatable.
    if (zip_set_file_compression(archive, i, ZIP_CM_DEFLATE, 9) != 0 ||
        zip_file_set_dostime(archive, i, 0, kDosDate, 0) != 0)
        throw cannotCreate(target, zipFailure(archive));
}

// The archive built in memory, then read out of its source.
std::vector<unsigned char> zipBytes(const ModPack& pack, const std::string& manifest, const std::string& target) {
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
    if (buffer == nullptr) throw cannotCreate(target, zip_error_strerror(&error));
    // This frees the source if the open below fails. After a successful open the archive owns that
    // reference, and the one added by zip_source_keep is what this pointer releases.
    std::unique_ptr<zip_source_t, decltype(&zip_source_free)> owned(buffer, zip_source_free);
    zip_t* archive = zip_open_from_source(buffer, ZIP_TRUNCATE, &error);
    if (archive == nullptr) throw cannotCreate(target, zip_error_strerror(&error));
    zip_source_keep(buffer);  // beyond zip_close, to read the archive from
    try {
        addEntry(archive, kManifestName, manifest.data(), manifest.size(), target);
        for (const PackedPicture& p : pack.pictures)
            if (!p.entry.empty()) addEntry(archive, p.entry, p.bmp.data(), p.bmp.size(), target);
    } catch (...) {
        zip_discard(archive);
        throw;
    }
    if (zip_close(archive) != 0) {
        // A failed zip_close leaves the archive open, so its message is copied first and the
        // archive then discarded.
        const std::string why = zipFailure(archive);
        zip_discard(archive);
        throw cannotCreate(target, why);
    }
    zip_stat_t stat;
    // After the close the buffer holds the finished archive, and its size is known only now.
    if (zip_source_stat(buffer, &stat) != 0 || zip_source_open(buffer) != 0)
        throw cannotCreate(target, zip_error_strerror(zip_source_error(buffer)));
    std::vector<unsigned char> bytes(static_cast<size_t>(stat.size));
    const zip_int64_t read = zip_source_read(buffer, bytes.data(), bytes.size());
    zip_source_close(buffer);
    if (read < 0 || static_cast<zip_uint64_t>(read) != stat.size)
        throw cannotCreate(target, "the archive could not be read back");
    return bytes;
}

}  // namespace

std::vector<unsigned char> PackBytes(const ModPack& pack, const std::string& name) {
    // What a reader refuses is never written.
    if (pack.pictures.size() > kMaxPackPictures)
        throw cannotCreate(name, "a pack lists at most " + std::to_string(kMaxPackPictures) + " pictures");
    const std::string manifest = ManifestText(pack);
    if (manifest.size() > kMaxManifestBytes)
        throw cannotCreate(name, "the manifest of " + std::to_string(pack.pictures.size()) +
                                     " pictures would be larger than the " + std::to_string(kMaxManifestBytes) +
                                     " bytes a pack may hold");
    return zipBytes(pack, manifest, name);
}

// Packing finishes before WriteFileReplacing is called, so a pack that is refused never touches
// the path.
void WritePack(const ModPack& pack, const std::string& path) {
    const std::vector<unsigned char> bytes = PackBytes(pack, path);
    WriteFileReplacing(path, [&](ByteStream& out) { out.write(bytes.data(), bytes.size()); });
}

}  // namespace skin::pack
