// gcftool verify SKIN: the structural check, one line per finding.

#include <cstdio>

#include "command_failure.h"
#include "commands.h"
#include "skin/byte_stream.h"
#include "skin/verify.h"

namespace gcftool {

int runVerify(const VerifyOptions& options) {
    skin::FileStream file(options.skin, skin::FileStream::Mode::Read);
    const std::vector<skin::Finding> findings = skin::VerifySkin(file);
    for (const skin::Finding& finding : findings) std::printf("%s\n", skin::FormatFinding(finding).c_str());
    if (findings.empty()) {
        std::printf("OK\n");
        return kExitOk;
    }
    return kExitFailure;
}

}  // namespace gcftool
