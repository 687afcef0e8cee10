#pragma once
// The skin the tests that stop gcftool part-way run on: pictures of 320 x 240
// at 24 bits (every tenth with 3 bytes after its rows) and 12 objects, each
// record long enough to be copied by the system.

#include "support/skin_builder.h"

namespace clitest {

inline testsupport::BuiltSkin StoppedRunSkin(int pictures) {
    testsupport::SkinBuilder builder;
    builder.objects(12);
    for (int i = 0; i < pictures; ++i) {
        builder.addPicture({.width = 320,
                            .height = 240,
                            .bitsPerPixel = 24,
                            .extraBytes = i % 10 == 0 ? 3u : 0u,
                            .seed = static_cast<unsigned char>(i)});
    }
    return builder.build();
}

}  // namespace clitest
