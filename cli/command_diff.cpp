// gcftool diff A B [--json] [--images DIR] [--pair-by id]: two skins
// compared picture by picture, as diff compares files: exit 0 when they are
// the same, 1 when they differ, 2 on trouble (a skin that does not load, a
// picture that cannot be written).

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "command_failure.h"
#include "commands.h"
#include "counted.h"
#include "json_output.h"
#include "open_skin.h"
#include "progress_bar.h"
#include "skin/diff_picture.h"
#include "skin/keep_format.h"
#include "skin/picture_folder.h"
#include "skin/rgba_picture.h"
#include "skin/skin_diff.h"
#include "skin/skin_file.h"
#include "skin_png/png_codec.h"

namespace gcftool {

namespace {

using skin::PictureDifference;

// The order here is the order in which summary and diffJson list the counts. A kind left out would
// still appear in its rows, but its count would be missing from both outputs.
constexpr PictureDifference kKinds[] = {
    PictureDifference::Identical, PictureDifference::SamePixels, PictureDifference::Pixels, PictureDifference::Format,
    PictureDifference::Size,      PictureDifference::OnlyInA,    PictureDifference::OnlyInB};

// What the table and the JSON show of a row's picture in one skin, taken
// while the walk holds it.
struct Side {
    skin::PictureId identifier{};
    uint32_t length = 0;  // DisplayedLength
    int width = 0;
    int height = 0;
    std::string format;  // DescribePixelFormat
};

// Copies out the few values that are shown, the format text included, so no pointer to the entry
// or its pixels has to outlive the comparison.
Side sideOf(const skin::PictureEntry& e) {
    return {.identifier = e.identifier,
            .length = skin::DisplayedLength(e),
            .width = e.picture.width(),
            .height = e.picture.height(),
            .format = skin::DescribePixelFormat(e.picture)};
}

// The two skins, read picture by picture, and each row's sides.
struct Skins {
    // References, not copies: both skins must outlive this struct and stay open, because
    // writeImages loads pictures through them again after the comparison.
    const skin::SkinFile& a;
    const skin::SkinFile& b;
    // Element i belongs to diff.rows[i], and is empty where that row has no picture in the skin.
    // printTable and diffJson index both vectors by row number without checking their length, so
    // each row needs exactly one element in each, in row order.
    std::vector<std::optional<Side>> sideA{};
    std::vector<std::optional<Side>> sideB{};
};

std::string sizeOf(const Side& p) { return std::to_string(p.width) + " x " + std::to_string(p.height); }

std::string nameOf(const std::optional<size_t>& index) { return index ? skin::DisplayName(*index) : "-"; }

// What a row's Details column says.
std::string details(const skin::DiffRow& row, const Side* sideA, const Side* sideB) {
    // A row with a picture on one side only has nothing to compare. Returning here also guards the
    // two dereferences below, since the side that is absent comes in as a null pointer.
    if (!row.pair.a || !row.pair.b) return {};
    const Side& a = *sideA;
    const Side& b = *sideB;
    std::string text;
    const auto add = [&text](const std::string& part) { text += (text.empty() ? "" : "; ") + part; };
    if (row.kind == PictureDifference::Size) add(sizeOf(a) + " -> " + sizeOf(b));
    if (row.format.any()) add(a.format + " -> " + b.format);
    // Neither the pixels nor the format tell the two apart, so what is left is how they are
    // stored: lengths 60 and 44 give "length 60 -> 44", equal lengths give "other bytes".
    if (row.kind == PictureDifference::SamePixels && !row.format.any()) {
        add(a.length == b.length ? "other bytes"
                                 : "length " + std::to_string(a.length) + " -> " + std::to_string(b.length));
    }
    if (row.kind == PictureDifference::Pixels || row.kind == PictureDifference::Format)
        add(skin::DescribeChangedPixels(row.pixels));
    // Independent of the row's kind, so it can follow another part after "; " or be the only
    // detail of a row.
    if (row.identifierDiffers)
        add("identifier " + skin::FormatPictureId(a.identifier) + " -> " + skin::FormatPictureId(b.identifier));
    return text;
}

// "same, 60 bytes", "2 of 44 bytes differ", "4 bytes differ (8 -> 12 bytes)".
std::string region(const skin::RegionDiff& r) {
    if (r.same()) return "same, " + std::to_string(r.lengthA) + (r.lengthA == 1 ? " byte" : " bytes");
    const std::string count = std::to_string(r.differing);
    if (r.lengthA == r.lengthB) return count + " of " + std::to_string(r.lengthA) + " bytes differ";
    return count + (r.differing == 1 ? " byte differs" : " bytes differ") + " (" + std::to_string(r.lengthA) + " -> " +
           std::to_string(r.lengthB) + " bytes)";
}

// Equal counts are shown once: 12 and 12 give "12", 12 and 14 give "12 -> 14".
std::string countLine(uint16_t a, uint16_t b) {
    return a == b ? std::to_string(a) : std::to_string(a) + " -> " + std::to_string(b);
}

// Kinds without rows are listed too, with 0, so the line has the same shape for every pair of
// skins. The verdict comes from diff.same(), which also sets the exit status in runDiff, so the
// two agree.
std::string summary(const skin::SkinDiff& diff) {
    std::string text;
    for (const PictureDifference kind : kKinds)
        text += (text.empty() ? "" : ", ") + std::to_string(diff.count(kind)) + " " + skin::DifferenceName(kind);
    return text + (diff.same() ? ": the skins are the same" : ": the skins differ");
}

void printTable(const skin::SkinDiff& diff, const Skins& skins) {
    const skin::HeadDiff& head = diff.head;
    std::printf("Header:            %s\n", region(head.header).c_str());
    std::printf("Object directory:  %s\n", region(head.objects).c_str());
    std::printf("Before data start: %s\n", region(head.beforeData).c_str());
    std::printf("Pictures:          %s\n", countLine(head.pictureCountA, head.pictureCountB).c_str());
    std::printf("Objects:           %s\n", countLine(head.objectCountA, head.objectCountB).c_str());
    std::printf("\n%-10s %-10s %-11s %-12s %s\n", "A", "B", "Paired by", "Difference", "Details");
    for (size_t i = 0; i < diff.rows.size(); ++i) {
        const skin::DiffRow& row = diff.rows[i];
        std::string line = nameOf(row.pair.a);
        // Pads to where the next column starts: 10 characters and a space make 11, then 11 + 11 =
        // 22, 22 + 12 = 34 and 34 + 13 = 47, matching the widths in the heading's format. These
        // numbers and that format must change together. resize also cuts a longer text, so later
        // columns never shift.
        line.resize(11, ' ');
        line += nameOf(row.pair.b);
        line.resize(22, ' ');
        line += skin::PairingName(row.pair.pairedBy);
        line.resize(34, ' ');
        line += skin::DifferenceName(row.kind);
        const std::string text =
            details(row, skins.sideA[i] ? &*skins.sideA[i] : nullptr, skins.sideB[i] ? &*skins.sideB[i] : nullptr);
        if (!text.empty()) {
            // Padded only when details follow, so that a row without them does not end in blanks.
            line.resize(47, ' ');
            line += text;
        }
        std::printf("%s\n", line.c_str());
    }
    std::printf("\n%s\n", summary(diff).c_str());
}

nlohmann::ordered_json regionJson(const skin::RegionDiff& r) {
    return {{"lengthA", r.lengthA}, {"lengthB", r.lengthB}, {"differing", r.differing}};
}

// The index decides between null and an object; side is then dereferenced unchecked, so it must
// hold a value whenever index does.
nlohmann::ordered_json sideJson(const std::optional<Side>& side, const std::optional<size_t>& index) {
    if (!index) return nullptr;
    const Side& e = *side;
    return {{"name", skin::DisplayName(*index)},
            {"id", skin::FormatPictureId(e.identifier)},
            {"length", e.length},
            {"width", e.width},
            {"height", e.height},
            {"format", e.format}};
}

nlohmann::ordered_json diffJson(const skin::SkinDiff& diff, const Skins& skins, const DiffOptions& options) {
    const skin::HeadDiff& head = diff.head;
    nlohmann::ordered_json rows = nlohmann::ordered_json::array();
    for (size_t i = 0; i < diff.rows.size(); ++i) {
        const skin::DiffRow& row = diff.rows[i];
        nlohmann::ordered_json item = {{"a", sideJson(skins.sideA[i], row.pair.a)},
                                       {"b", sideJson(skins.sideB[i], row.pair.b)},
                                       {"pairedBy", skin::PairingName(row.pair.pairedBy)},
                                       {"difference", skin::DifferenceName(row.kind)},
                                       {"identifierDiffers", row.identifierDiffers}};
        // For other kinds these keys are left out rather than set to null, so a reader has to test
        // for them.
        if (row.kind == PictureDifference::Pixels || row.kind == PictureDifference::Format) {
            item["changedPixels"] = row.pixels.changed;
            item["box"] = {{"x", row.pixels.box.x},
                           {"y", row.pixels.box.y},
                           {"width", row.pixels.box.width},
                           {"height", row.pixels.box.height}};
        }
        // Needs both pictures, at the same size. A pair that is otherwise identical gets the key
        // as well.
        if (row.pair.a && row.pair.b && row.kind != PictureDifference::Size) {
            item["formatChange"] = {
                {"bits", row.format.bits}, {"masks", row.format.masks}, {"colourTable", row.format.colourTable}};
        }
        rows.push_back(std::move(item));
    }
    // ordered_json keeps the order of insertion, so the counts come out in the order of kKinds.
    // Each is present, even when 0.
    nlohmann::ordered_json counts = nlohmann::ordered_json::object();
    for (const PictureDifference kind : kKinds) counts[skin::DifferenceName(kind)] = diff.count(kind);
    // The JSON library turns a braced list of pairs that each begin with a string into an object,
    // and other lists into an array. So "pictures" and "objectCount" become arrays with A's count
    // first, such as [12, 14].
    return {{"a", options.a},
            {"b", options.b},
            {"pairing", skin::PairingName(diff.pairing)},
            {"same", diff.same()},
            {"head",
             {{"header", regionJson(head.header)},
              {"objects", regionJson(head.objects)},
              {"beforeData", regionJson(head.beforeData)},
              {"pictures", {head.pictureCountA, head.pictureCountB}},
              {"objectCount", {head.objectCountA, head.objectCountB}},
              {"countsChanged", head.countsChanged()}}},
            {"rows", std::move(rows)},
            {"counts", std::move(counts)}};
}

// Only kinds that have a picture on both sides may be accepted here: writeImages dereferences both
// indices of a drawn row without a further check.
bool drawn(PictureDifference kind) {
    return kind == PictureDifference::Pixels || kind == PictureDifference::Format || kind == PictureDifference::Size;
}

struct Drawn {
    std::vector<std::string> written;   // the files
    std::vector<std::string> tooLarge;  // the files not written: the picture would be too large
};

// One PNG per pair whose pixels differ, named after A's picture.
Drawn writeImages(const skin::SkinDiff& diff, const Skins& skins, const std::string& folder) {
    skin::PictureFolder images(folder, ".png");
    // Files are named by A's picture index, hence A's number of entries. The check stands before
    // the loop, so it runs before any picture is written.
    images.requireNoneBeingRead(skins.a.entries().size());
    Drawn drawnFiles;
    ProgressBar progress("Drawing");
    progress.progressRange(0, static_cast<int>(diff.rows.size()), 0);
    for (size_t i = 0; i < diff.rows.size(); ++i) {
        const skin::DiffRow& row = diff.rows[i];
        if (drawn(row.kind)) {
            // Read again, after the table: only the pictures drawn.
            const std::optional<skin::RgbaPicture> picture =
                skin::DiffPicture(skin::ToRgba(skins.a.loadEntry(*row.pair.a).picture),
                                  skin::ToRgba(skins.b.loadEntry(*row.pair.b).picture));
            // Without a result nothing is written for this row; its file name is noted and the
            // loop goes on, so one picture that is too large does not cost the others.
            if (picture) {
                const std::vector<unsigned char> png = skinpng::EncodePng(*picture);
                images.write(*row.pair.a, [&png](skin::ByteStream& out) { out.write(png.data(), png.size()); });
                drawnFiles.written.push_back(images.fileOf(*row.pair.a));
            } else {
                drawnFiles.tooLarge.push_back(images.fileOf(*row.pair.a));
            }
        }
        // Advances for rows that are not drawn as well, since the range set above counts rows and
        // not pictures.
        progress.progressPosition(static_cast<int>(i));
    }
    progress.finish();
    return drawnFiles;
}

}  // namespace

int runDiff(const DiffOptions& options) {
    // Each skin is read one picture at a time, each pair's two pictures held
    // only while they are compared.
    skin::SkinFile a, b;
    // Binds to the skins before they are opened; the sides are filled in during the comparison
    // below.
    Skins skins{a, b};
    skin::SkinDiff diff;
    // The comparison runs inside as well as the opening, because pictures are still being read
    // from both files while it goes on.
    readNamingSkins({options.a, options.b}, [&] {
        openSkinFile(a, options.a);
        openSkinFile(b, options.b);
        // Adds to both vectors on each call, an empty element for a null entry, which keeps them
        // equally long and in step with the rows.
        const auto keep = [&skins](const skin::DiffRow&, const skin::PictureEntry* x, const skin::PictureEntry* y) {
            skins.sideA.push_back(x ? std::optional<Side>(sideOf(*x)) : std::nullopt);
            skins.sideB.push_back(y ? std::optional<Side>(sideOf(*y)) : std::nullopt);
        };
        ProgressBar comparing("Comparing");
        diff = skin::DiffSkins(a, a.stream(), b, b.stream(),
                               {.pairBy = options.pairById ? skin::Pairing::Identifier : skin::Pairing::Position},
                               comparing, keep);
        comparing.finish();
    });

    // The table comes first, so that it is seen also when a picture cannot
    // be written; the JSON object, whole, lists the pictures written.
    if (!options.json) {
        printTable(diff, skins);
        // Output to a file or pipe is buffered, so without this the table could appear after
        // messages on stderr.
        std::fflush(stdout);
    }
    const Drawn images = options.images.empty() ? Drawn{} : writeImages(diff, skins, options.images);
    if (!images.written.empty()) NoteWrittenFiles(Counted(images.written.size(), "picture"), options.images);
    if (options.json) {
        nlohmann::ordered_json out = diffJson(diff, skins, options);
        // Absent keys mean that no pictures were asked for; an empty "images" list means that they
        // were, but none was written.
        if (!options.images.empty()) {
            out["images"] = images.written;
            out["tooLarge"] = images.tooLarge;
        }
        PrintJson(out);
    } else if (!options.images.empty()) {
        for (const std::string& file : images.tooLarge)
            std::printf("%s not written: the picture would be too large\n", file.c_str());
        std::printf("%s written to %s\n", Counted(images.written.size(), "picture").c_str(), options.images.c_str());
    }
    // Depends on the comparison alone: pictures listed as too large do not change the status.
    return diff.same() ? kExitOk : kExitDiffer;
}

}  // namespace gcftool
