// gcftool info SKIN [--json]: the skin summary and one line per picture.

#include <cstdio>

#include <nlohmann/json.hpp>

#include "commands.h"
#include "open_skin.h"

namespace gcftool {

namespace {

// The length shown for a picture: the BMP bytes of its record (record length - 4).
uint32_t shownLength(const skin::PictureEntry& entry) {
    return entry.recordLength - skin::kRecordDimensionsSize;
}

void printJson(const skin::SkinDocument& doc, int64_t size) {
    nlohmann::ordered_json entries = nlohmann::ordered_json::array();
    for (size_t i = 0; i < doc.entries().size(); ++i) {
        const skin::PictureEntry& e = doc.entries()[i];
        entries.push_back({{"name", skin::DisplayName(i)},
                           {"id", skin::FormatPictureId(e.identifier)},
                           {"length", shownLength(e)},
                           {"width", e.width},
                           {"height", e.height}});
    }
    nlohmann::ordered_json out = {{"size", size},
                                  {"objects", doc.head().objectCount},
                                  {"pictures", doc.head().pictureCount},
                                  {"entries", std::move(entries)}};
    std::printf("%s\n", out.dump().c_str());
}

void printText(const skin::SkinDocument& doc, int64_t size) {
    std::printf("Size:     %lld bytes\n", static_cast<long long>(size));
    std::printf("Objects:  %u\n", unsigned{doc.head().objectCount});
    std::printf("Pictures: %u\n", unsigned{doc.head().pictureCount});
    if (doc.entries().empty()) return;
    std::printf("\n%-10s %-32s %10s  %s\n", "Name", "Identifier", "Length", "Width x Height");
    for (size_t i = 0; i < doc.entries().size(); ++i) {
        const skin::PictureEntry& e = doc.entries()[i];
        std::printf("%-10s %-32s %10u  %u x %u\n", skin::DisplayName(i).c_str(), skin::FormatPictureId(e.identifier).c_str(),
                    shownLength(e), unsigned{e.width}, unsigned{e.height});
    }
}

}  // namespace

int runInfo(const InfoOptions& options) {
    skin::SkinDocument doc;
    const int64_t size = loadSkinOrFail(doc, options.skin);
    if (options.json)
        printJson(doc, size);
    else
        printText(doc, size);
    return 0;
}

}  // namespace gcftool
