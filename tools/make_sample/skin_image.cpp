#include "skin_image.h"

#include <iterator>

#include "skin/skin_builder.h"

namespace sample {

namespace {
// The header's bytes before the picture count: not interpreted by any reader.
constexpr char kLeadingBytes[skin::kPictureCountOffset] = "ZORM SAMPLE SKIN";
}  // namespace

Bytes buildSkin(const std::vector<ObjectEntry>& objects, const std::vector<SkinPicture>& pictures,
                uint32_t headerWord) {
    std::vector<skin::NewPicture> laid;
    laid.reserve(pictures.size());
    for (const SkinPicture& p : pictures)
        laid.push_back({.identifier = p.identifier, .width = p.width, .height = p.height, .bmp = p.bmp});
    return skin::BuildSkin(laid, headerWord, objects, Bytes(std::begin(kLeadingBytes), std::end(kLeadingBytes)));
}

}  // namespace sample
