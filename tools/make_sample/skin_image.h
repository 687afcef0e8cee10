#pragma once
// Lays out a complete skin file in memory through the core's builder
// (skin/skin_builder.h): header, object directory, picture directory and one
// record per picture, records back to back from the data start.

#include <array>
#include <cstdint>
#include <vector>

#include "bmp_bytes.h"
#include "skin/skin_builder.h"

namespace sample {

struct SkinPicture {
    skin::PictureId identifier;
    uint16_t width, height;
    Bytes bmp;
};

using ObjectEntry = skin::ObjectEntry;

// headerWord: the header's word at offset 20, which the sample's firmware
// numbers as 0x000N0001.
Bytes buildSkin(const std::vector<ObjectEntry>& objects, const std::vector<SkinPicture>& pictures, uint32_t headerWord);

}  // namespace sample
