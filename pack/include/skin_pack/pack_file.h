#pragma once
// A mod pack's file (.gcfmod): a ZIP holding manifest.json and EDITED's BMP
// of each packed picture, deflated. docs/mod-packs.md describes it.

#include <string>
#include <vector>

#include "skin/byte_view.h"

#include "skin_pack/mod_pack.h"

namespace skin::pack {

// Writes pack to path through the replacing write: the file appears only
// complete. Raises "Cannot create file <path>" and the write error.
void WritePack(const ModPack& pack, const std::string& path);

// The pack's file as bytes; name is the file's, for the failures
// ("Cannot create file <name>").
std::vector<unsigned char> PackBytes(const ModPack& pack, const std::string& name);

// Reads the pack at path, every picture's BMP decoded as the load decodes a
// stored picture. Whatever is not a pack this program wrote or could have
// written is refused before it is used, with "Cannot open file <path>" and
// the reason: entry names that climb out of a folder ("..", an absolute path,
// a drive letter, a backslash) or repeat, an entry larger than its declared
// size or kMaxEntryBytes, entries together beyond kMaxPackBytes, a manifest
// beyond kMaxManifestBytes, not JSON, not a manifest or listing more than
// kMaxPackPictures pictures, a listed entry that is missing or whose bytes
// differ from its digest, a picture that is not a valid BMP, an encrypted or
// multi-disk ZIP. Memory stays within the declared sizes so bounded.
ModPack ReadPack(const std::string& path);
// The same for a pack's bytes; name is the pack's, for the refusals.
ModPack ReadPack(ByteView bytes, const std::string& name);

}  // namespace skin::pack
