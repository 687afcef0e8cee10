/*
 * Turns a ModPack into the manifest's JSON text and back. ManifestText writes the rows as they
 * stand, while ParseManifest takes nothing on trust: each value passes a helper that checks its
 * presence, type and range, and the first fault raises PackRefusal with the place named. Positions
 * count from 1 in the text and from 0 in memory. The BMP bytes and the decoded pictures are not
 * part of the manifest, so a parsed pack has neither until its entries are read.
 */
#include "pack_manifest.h"

#include <algorithm>
#include <set>

#include <nlohmann/json.hpp>

namespace skin::pack {

namespace {

using Json = nlohmann::ordered_json;

// Writer and reader share these names: editOf compares against them, so a changed spelling makes
// packs written earlier unreadable. The "?" of other kinds is not accepted when read.
const char* editName(PictureDifference d) {
    switch (d) {
    case PictureDifference::Pixels: return "pixels";
    case PictureDifference::Format: return "format";
    case PictureDifference::Size: return "size";
    default: return "?";
    }
}

// fingerprintOf reads these same keys, so a key changed here must change there too. The outer
// width and height are separate fields from those in the record.
Json fingerprintJson(const PictureFingerprint& f) {
    Json format = {{"description", f.format}, {"bits", f.bits}};
    // The reader demands masks for exactly these two depths, so both conditions must stay the
    // same.
    if (f.bits == 16 || f.bits == 32) format["masks"] = {f.redMask, f.greenMask, f.blueMask};
    format["colours"] = f.colourCount;
    format["coloursSha256"] = f.colourDigest;
    return {{"record", {{"length", f.recordLength}, {"width", f.recordWidth}, {"height", f.recordHeight}}},
            {"decoded", f.decoded},
            {"width", f.width},
            {"height", f.height},
            {"storedLength", f.storedLength},
            {"format", std::move(format)},
            {"sha256", f.storedDigest},
            {"pixelsSha256", f.pixelDigest}};
}

// Reading: each field where it must be, of its type and range.
[[noreturn]] void refuse(const std::string& why) { throw PackRefusal("manifest.json: " + why); }

// The result refers into object, which must outlive it. A key whose value is null counts as
// present; positionOf relies on that to tell a null side from a missing one.
const Json& field(const Json& object, const char* name, const std::string& where) {
    const auto it = object.find(name);
    if (it == object.end()) refuse(where + " has no \"" + name + "\"");
    return *it;
}

// The parser stores -1 as a signed number and 1.0 as a floating one, so both are refused. Checking
// against max here is what lets callers cast the result to a narrower type without loss.
uint64_t unsignedField(const Json& object, const char* name, const std::string& where, uint64_t max) {
    const Json& value = field(object, name, where);
    if (!value.is_number_unsigned() || value.get<uint64_t>() > max)
        refuse(where + "'s \"" + name + "\" is not a whole number from 0 to " + std::to_string(max));
    return value.get<uint64_t>();
}

std::string stringField(const Json& object, const char* name, const std::string& where) {
    const Json& value = field(object, name, where);
    if (!value.is_string()) refuse(where + "'s \"" + name + "\" is not a string");
    return value.get<std::string>();
}

// Lower case only, the form Sha256Hex writes, so that digests can be compared as plain strings.
bool isHex(const std::string& text, size_t length) {
    return text.size() == length && std::all_of(text.begin(), text.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

bool isUpperHex(const std::string& text, size_t length) {
    return text.size() == length && std::all_of(text.begin(), text.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F');
           });
}

std::string digestField(const Json& object, const char* name, const std::string& where) {
    std::string digest = stringField(object, name, where);
    if (!isHex(digest, 64)) refuse(where + "'s \"" + name + "\" is not a SHA-256 digest (64 hexadecimal digits)");
    return digest;
}

// index counts from 0, and the refusal names it from 1.
PictureId identifierOf(const Json& value, size_t index) {
    const std::string where = "base identifier " + std::to_string(index + 1);
    if (!value.is_string() || !isUpperHex(value.get<std::string>(), 2 * kIdentifierSize))
        refuse(where + " is not 32 upper-case hexadecimal digits");
    const std::string hex = value.get<std::string>();
    // The check above leaves only hexadecimal digits, so stoul cannot fail. Each byte takes two
    // digits: for text starting "0A1F", i = 0 reads "0A" as 10 and i = 1 reads "1F" as 31.
    PictureId id{};
    for (size_t i = 0; i < id.size(); ++i)
        id[i] = static_cast<unsigned char>(std::stoul(hex.substr(2 * i, 2), nullptr, 16));
    return id;
}

// Reads both the pack's pairing and each row's pairedBy. The two names must stay those PairingName
// gives ManifestText, or written packs could not be read back. No return follows refuse, because
// it does not come back.
Pairing pairingOf(const std::string& name, const std::string& where) {
    if (name == "position") return Pairing::Position;
    if (name == "identifier") return Pairing::Identifier;
    refuse(where + " is neither \"position\" nor \"identifier\"");
}

PictureDifference editOf(const std::string& name, const std::string& where) {
    for (PictureDifference d : {PictureDifference::Pixels, PictureDifference::Format, PictureDifference::Size})
        if (name == editName(d)) return d;
    refuse(where + "'s \"edit\" is none of \"pixels\", \"format\", \"size\"");
}

// Rebuilds what fingerprintJson wrote. Each maximum fits the field it fills, so the casts below
// cannot cut a value: a record width of 65535 passes and 65536 is refused.
PictureFingerprint fingerprintOf(const Json& base, const std::string& where) {
    PictureFingerprint f;
    const Json& record = field(base, "record", where);
    if (!record.is_object()) refuse(where + "'s \"record\" is not an object");
    f.recordLength = static_cast<uint32_t>(unsignedField(record, "length", where + "'s record", UINT32_MAX));
    f.recordWidth = static_cast<uint16_t>(unsignedField(record, "width", where + "'s record", UINT16_MAX));
    f.recordHeight = static_cast<uint16_t>(unsignedField(record, "height", where + "'s record", UINT16_MAX));
    const Json& decoded = field(base, "decoded", where);
    if (!decoded.is_boolean()) refuse(where + "'s \"decoded\" is not true or false");
    f.decoded = decoded.get<bool>();
    f.width = static_cast<int>(unsignedField(base, "width", where, INT32_MAX));
    f.height = static_cast<int>(unsignedField(base, "height", where, INT32_MAX));
    f.storedLength = unsignedField(base, "storedLength", where, UINT32_MAX);
    const Json& format = field(base, "format", where);
    if (!format.is_object()) refuse(where + "'s \"format\" is not an object");
    const std::string inFormat = where + "'s format";
    f.format = stringField(format, "description", inFormat);
    f.bits = static_cast<int>(unsignedField(format, "bits", inFormat, 64));
    // At other depths a "masks" key is ignored and the three masks keep their defaults.
    if (f.bits == 16 || f.bits == 32) {
        const Json& masks = field(format, "masks", inFormat);
        // The tests run in this order so that the size and type are known before a mask is read as
        // a number, and its range before it is narrowed to 32 bits.
        if (!masks.is_array() || masks.size() != 3 || !std::all_of(masks.begin(), masks.end(), [](const Json& m) {
                return m.is_number_unsigned() && m.get<uint64_t>() <= UINT32_MAX;
            }))
            refuse(inFormat + "'s \"masks\" are not three whole numbers");
        f.redMask = masks[0].get<uint32_t>();
        f.greenMask = masks[1].get<uint32_t>();
        f.blueMask = masks[2].get<uint32_t>();
    }
    f.colourCount = static_cast<uint32_t>(unsignedField(format, "colours", inFormat, 256));
    f.colourDigest = digestField(format, "coloursSha256", inFormat);
    f.storedDigest = digestField(base, "sha256", where);
    f.pixelDigest = digestField(base, "pixelsSha256", where);
    return f;
}

// Gives the index of a row's picture on one side, or nothing when that side is null. A missing
// side is refused, not taken as null.
std::optional<size_t> positionOf(const Json& row, const char* side, const std::string& where, size_t& count) {
    const Json& value = field(row, side, where);
    if (value.is_null()) return std::nullopt;
    if (!value.is_object()) refuse(where + "'s \"" + side + "\" is neither an object nor null");
    const uint64_t position = unsignedField(value, "position", where + "'s " + side, kMaxPictures);
    // Must come before the subtraction below, where 0 would wrap to the largest unsigned value.
    // Position 1 becomes index 0.
    if (position == 0) refuse(where + "'s " + side + " position is 0; positions count from 1");
    count = std::max<size_t>(count, position);
    return static_cast<size_t>(position - 1);
}

}  // namespace

// Each row's base index must lie within baseIdentifiers, since it is used below without a check.
// The note must be valid UTF-8, or dump raises an exception.
std::string ManifestText(const ModPack& pack) {
    Json identifiers = Json::array();
    for (const PictureId& id : pack.baseIdentifiers) identifiers.push_back(FormatPictureId(id));
    Json pictures = Json::array();
    for (const PackedPicture& p : pack.pictures) {
        // A side that stays null tells the reader that the picture has no counterpart there.
        Json base = nullptr, edited = nullptr;
        if (p.base) {
            base = {{"position", *p.base + 1}, {"identifier", FormatPictureId(pack.baseIdentifiers[*p.base])}};
            // Only a pair carries a fingerprint; a picture that EDITED lacks is recorded by
            // position and identifier alone.
            if (p.edited) base.update(fingerprintJson(p.baseFingerprint));
        }
        if (p.edited) {
            edited = {{"position", *p.edited + 1}};
            if (!p.entry.empty()) {
                edited["entry"] = p.entry;
                edited["storedLength"] = p.storedLength;
                edited["sha256"] = p.sha256;
            }
        }
        Json row = {{"base", std::move(base)}, {"edited", std::move(edited)}, {"pairedBy", PairingName(p.pairedBy)}};
        // Null for a picture without a counterpart, as there was nothing to compare.
        row["edit"] = p.base && p.edited ? Json(editName(p.edit)) : Json(nullptr);
        pictures.push_back(std::move(row));
    }
    const Json manifest = {
        {"format", kFormatName},
        {"version", kFormatVersion},
        {"note", pack.note},
        {"pairing", PairingName(pack.pairing)},
        {"base", {{"pictures", pack.baseIdentifiers.size()}, {"identifiers", std::move(identifiers)}}},
        {"pictures", std::move(pictures)}};
    // Compact: a row of BASE's and EDITED's pictures takes some 670 bytes,
    // so that some 1,300 changed pictures fit in the 1 MiB a reader takes,
    // beside the identifiers of a BASE of 4096 pictures.
    return manifest.dump() + "\n";
}

// Checks run from the outside in, and later steps lean on earlier ones: the identifiers are read
// and counted before the rows that refer to them.
ModPack ParseManifest(std::string_view text) {
    Json manifest;
    // The library's own exception is turned into a PackRefusal, so callers meet one kind of
    // failure for bad text.
    try {
        manifest = Json::parse(text.begin(), text.end());
    } catch (const nlohmann::json::exception& e) {
        throw PackRefusal(std::string("manifest.json is not JSON (") + e.what() + ")");
    }
    if (!manifest.is_object()) refuse("it is not a JSON object");
    if (stringField(manifest, "format", "the manifest") != kFormatName)
        refuse(std::string("its \"format\" is not \"") + kFormatName + "\"");
    // Tested before the remaining fields, so a pack of another version is refused for its version
    // and not for a field that version may lack.
    const uint64_t version = unsignedField(manifest, "version", "the manifest", UINT32_MAX);
    if (version != kFormatVersion)
        refuse("version " + std::to_string(version) + "; this gcftool reads version " + std::to_string(kFormatVersion));
    ModPack pack;
    pack.note = stringField(manifest, "note", "the manifest");
    pack.pairing = pairingOf(stringField(manifest, "pairing", "the manifest"), "the manifest's \"pairing\"");

    const Json& base = field(manifest, "base", "the manifest");
    if (!base.is_object()) refuse("\"base\" is not an object");
    // No limit is set here, so that a count too large gets the clearer refusal below.
    const uint64_t count = unsignedField(base, "pictures", "\"base\"", UINT64_MAX);
    const Json& identifiers = field(base, "identifiers", "\"base\"");
    if (!identifiers.is_array()) refuse("\"base\"'s \"identifiers\" is not a list");
    if (count > kMaxPackPictures || identifiers.size() > kMaxPackPictures)
        refuse("BASE has more than " + std::to_string(kMaxPackPictures) + " pictures");
    // With the two equal, a base index below count is also a valid index into baseIdentifiers.
    if (identifiers.size() != count) refuse("\"base\" lists another number of identifiers than its pictures");
    for (size_t i = 0; i < identifiers.size(); ++i) pack.baseIdentifiers.push_back(identifierOf(identifiers[i], i));

    const Json& pictures = field(manifest, "pictures", "the manifest");
    if (!pictures.is_array()) refuse("\"pictures\" is not a list");
    if (pictures.size() > kMaxPackPictures)
        refuse("it lists more than " + std::to_string(kMaxPackPictures) + " pictures");
    // Positions and entry names seen so far; insert reports false for a repeat. One picture in two
    // rows would make the lookups by index ambiguous.
    std::set<size_t> bases, editeds;
    std::set<std::string> entries;
    for (size_t i = 0; i < pictures.size(); ++i) {
        const std::string where = "picture " + std::to_string(i + 1);
        const Json& row = pictures[i];
        if (!row.is_object()) refuse(where + " is not an object");
        PackedPicture p;
        size_t baseCount = 0, editedCount = 0;
        p.base = positionOf(row, "base", where, baseCount);
        p.edited = positionOf(row, "edited", where, editedCount);
        if (!p.base && !p.edited) refuse(where + " has neither a base nor an edited picture");
        // With a count of 3, position 3 is index 2 and passes, while position 4 is index 3 and is
        // refused.
        if (p.base && (*p.base >= count || !bases.insert(*p.base).second))
            refuse(where + "'s base position is beyond BASE's pictures, or listed twice");
        // The manifest does not record how many pictures EDITED has, so beyond the limit in
        // positionOf only repeats can be refused.
        if (p.edited && !editeds.insert(*p.edited).second) refuse(where + "'s edited position is listed twice");
        // Safe to index only after the range check above, and positionOf has already shown that
        // "base" is an object. The comparison is of text, so the identifier must be spelt as
        // FormatPictureId spells it.
        if (p.base && stringField(row.at("base"), "identifier", where + "'s base") !=
                          FormatPictureId(pack.baseIdentifiers[*p.base]))
            refuse(where + "'s base identifier is not BASE's at its position");
        p.pairedBy = pairingOf(stringField(row, "pairedBy", where), where + "'s \"pairedBy\"");
        // For a row with one side, "edit" is not read and the entry name stays empty, so
        // packedCount leaves it out.
        if (p.base && p.edited) {
            p.edit = editOf(stringField(row, "edit", where), where);
            p.baseFingerprint = fingerprintOf(row.at("base"), where + "'s base");
            const Json& edited = row.at("edited");
            p.entry = stringField(edited, "entry", where + "'s edited");
            if (!entries.insert(p.entry).second) refuse(where + "'s entry " + p.entry + " is listed twice");
            p.sha256 = digestField(edited, "sha256", where + "'s edited");
            // The length is checked against the entry's when it is read.
            p.storedLength = unsignedField(edited, "storedLength", where + "'s edited", kMaxEntryBytes);
        }
        pack.pictures.push_back(std::move(p));
    }
    return pack;
}

}  // namespace skin::pack
