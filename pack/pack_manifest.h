#pragma once
// The pack's manifest.json: written from a ModPack, and read back into one
// (without the BMP bytes, which the reader takes from the entries) with every
// field checked. A manifest that is not what a pack holds raises PackRefusal
// with the reason.

#include <stdexcept>
#include <string>
#include <string_view>

#include "skin_pack/mod_pack.h"

namespace skin::pack {

// Why a pack is refused; the reader names the pack.
class PackRefusal : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

std::string ManifestText(const ModPack& pack);

ModPack ParseManifest(std::string_view text);

}  // namespace skin::pack
