// gcftool pack BASE EDITED PACK: what EDITED changed against BASE, written
// as a mod pack (.gcfmod) that applies to other skins without BASE. And
// gcftool info PACK, which describes one.

#include <cstdio>
#include <filesystem>
#include <system_error>

#include <nlohmann/json.hpp>

#include "command_failure.h"
#include "commands.h"
#include "json_output.h"
#include "open_skin.h"
#include "skin/byte_stream.h"
#include "skin/failure.h"
#include "skin/utf8_path.h"
#include "skin_pack/nothing_to_pack.h"
#include "skin_pack/pack_file.h"

namespace gcftool {

namespace {

std::string nameOf(const std::optional<size_t>& index) { return index ? skin::DisplayName(*index) : "-"; }

nlohmann::ordered_json nameJson(const std::optional<size_t>& index) {
    return index ? nlohmann::ordered_json(skin::DisplayName(*index)) : nullptr;
}

// What a row of the pack holds, in the carry's words.
std::string contentOf(const skin::pack::PackedPicture& p) {
    if (!p.base) return "not in BASE";
    if (!p.edited) return "not in EDITED";
    return std::string("changed (") + skin::DifferenceName(p.edit) + ")";
}

// PACK replaces its file only once complete, but it must not be one of the
// skins read.
void requireOtherFile(const PackOptions& options) {
    std::error_code error;
    const std::filesystem::path out = skin::PathFromUtf8(options.pack);
    for (const std::string* read : {&options.base, &options.edited}) {
        if (std::filesystem::equivalent(out, skin::PathFromUtf8(*read), error))
            throw skin::cannotCreate(options.pack, "it is the skin being read");
    }
}

uint64_t sizeOf(const std::string& path) {
    skin::FileStream file(path, skin::FileStream::Mode::Read);
    return file.size();
}

}  // namespace

int runPack(const PackOptions& options) {
    requireOtherFile(options);
    // The two skins are read one picture at a time, each pair's two pictures
    // held only while they are compared.
    skin::SkinFile base, edited;
    skin::pack::ModPack pack;
    readNamingSkins({options.base, options.edited}, [&] {
        openSkinFile(base, options.base);
        openSkinFile(edited, options.edited);
        pack = skin::pack::MakePack(
            base, edited,
            {.note = options.note, .pairBy = options.pairById ? skin::Pairing::Identifier : skin::Pairing::Position});
    });
    if (pack.packedCount() == 0) throw CommandFailure(skin::pack::NothingToPackText(options.base, options.edited));
    skin::pack::WritePack(pack, options.pack);
    NoteWritten(options.pack);
    const size_t others = pack.pictures.size() - pack.packedCount();
    std::printf("%s written with %zu %s, %llu bytes", options.pack.c_str(), pack.packedCount(),
                pack.packedCount() == 1 ? "picture" : "pictures",
                static_cast<unsigned long long>(sizeOf(options.pack)));
    if (others != 0) std::printf("; %zu missing from one skin", others);
    std::printf("\n");
    return kExitOk;
}

bool IsModPack(const std::string& path) {
    // A ZIP's local header or, for an empty one, its end record; a skin
    // starts otherwise. A file that cannot be read is left to info's own
    // failure.
    try {
        skin::FileStream file(path, skin::FileStream::Mode::Read);
        unsigned char magic[4] = {};
        if (file.readSome(magic, sizeof magic) != sizeof magic) return false;
        return magic[0] == 'P' && magic[1] == 'K' &&
               ((magic[2] == 3 && magic[3] == 4) || (magic[2] == 5 && magic[3] == 6));
    } catch (const skin::SkinError&) {
        return false;
    }
}

int runPackInfo(const InfoOptions& options) {
    const skin::pack::ModPack pack = skin::pack::ReadPack(options.skin);
    if (options.json) {
        nlohmann::ordered_json pictures = nlohmann::ordered_json::array();
        for (const skin::pack::PackedPicture& p : pack.pictures) {
            nlohmann::ordered_json row = {{"base", nameJson(p.base)},
                                          {"edited", nameJson(p.edited)},
                                          {"pairedBy", skin::PairingName(p.pairedBy)},
                                          {"content", contentOf(p)}};
            if (!p.entry.empty()) {
                row["entry"] = p.entry;
                row["width"] = p.editedEntry.picture.width();
                row["height"] = p.editedEntry.picture.height();
                row["length"] = p.bmp.size();
                row["baseWidth"] = p.baseFingerprint.width;
                row["baseHeight"] = p.baseFingerprint.height;
            }
            pictures.push_back(std::move(row));
        }
        PrintJson({{"size", sizeOf(options.skin)},
                   {"note", pack.note},
                   {"pairing", skin::PairingName(pack.pairing)},
                   {"basePictures", pack.baseIdentifiers.size()},
                   {"packed", pack.packedCount()},
                   {"pictures", std::move(pictures)}});
        return kExitOk;
    }
    std::printf("Mod pack: %llu bytes\n", static_cast<unsigned long long>(sizeOf(options.skin)));
    std::printf("Note:     %s\n", pack.note.c_str());
    std::printf("Pairing:  by %s\n", skin::PairingName(pack.pairing));
    std::printf("BASE:     %zu pictures\n", pack.baseIdentifiers.size());
    std::printf("Packed:   %zu pictures\n", pack.packedCount());
    if (pack.pictures.empty()) return kExitOk;
    std::printf("\n%-10s %-10s %-17s %10s  %s\n", "Base", "Edited", "Content", "Length", "Width x Height");
    for (const skin::pack::PackedPicture& p : pack.pictures) {
        std::string line = nameOf(p.base);
        line.resize(11, ' ');
        line += nameOf(p.edited);
        line.resize(22, ' ');
        line += contentOf(p);
        if (!p.entry.empty()) {
            line.resize(std::max<size_t>(line.size(), 39), ' ');
            char size[64];
            std::snprintf(size, sizeof size, "%11zu  %d x %d", p.bmp.size(), p.editedEntry.picture.width(),
                          p.editedEntry.picture.height());
            line += size;
        }
        std::printf("%s\n", line.c_str());
    }
    return kExitOk;
}

}  // namespace gcftool
