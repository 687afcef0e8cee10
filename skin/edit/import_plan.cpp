// Folder import: the plan of what each Img-N file would do, and its application.

#include "skin/import_plan.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <system_error>

#include "bitmap_layout.h"
#include "skin/byte_stream.h"
#include "skin/failure.h"
#include "skin/keep_format.h"
#include "skin/replace_picture.h"
#include "skin/utf8_path.h"

namespace skin {

namespace fs = std::filesystem;

namespace {

enum class FileKind { Bmp, Png };

struct Candidate {
    std::string name;
    fs::path path;
    FileKind kind;
    fs::file_time_type changed;
};

std::string lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// The picture number of "Img-N.bmp" / "Img-N.png" (extension in any case),
// N written without leading zeros; 0 for "Img-0"; nothing for any other name.
// Numbers too long to be a picture come back as a value beyond any count.
std::optional<uint64_t> pictureNumber(const std::string& name, FileKind& kind) {
    static const std::string kPrefix = "Img-";
    if (name.size() <= kPrefix.size() + 4 || name.compare(0, kPrefix.size(), kPrefix) != 0) return std::nullopt;
    const std::string extension = lower(name.substr(name.size() - 4));
    if (extension == ".bmp") kind = FileKind::Bmp;
    else if (extension == ".png") kind = FileKind::Png;
    else return std::nullopt;
    const std::string digits = name.substr(kPrefix.size(), name.size() - kPrefix.size() - 4);
    if (digits.empty() || !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    if (digits.size() > 1 && digits[0] == '0') return std::nullopt;  // "Img-01" names no picture
    if (digits.size() > 9) return UINT64_MAX;
    return std::stoull(digits);
}

std::string hex(uint32_t value) {
    char text[9];
    std::snprintf(text, sizeof text, "%X", value);
    return text;
}

// A picture's format as the import compares it: bits, compression, masks and
// colour-table size.
std::string formatOf(const Bitmap& picture) {
    const Bitmap::Layout* l = picture.layout();
    if (l == nullptr) return "no picture";
    std::string text = std::to_string(l->bitsPerPixel) + " bits";
    if (l->isRle()) text += ", RLE";
    if (l->bitFields()) text += ", bit fields " + hex(l->redMask) + "/" + hex(l->greenMask) + "/" + hex(l->blueMask);
    if (l->colourCount != 0) text += ", " + std::to_string(l->colourCount) + " colours";
    return text;
}

std::string sizeOf(uint32_t width, uint32_t height) { return std::to_string(width) + " x " + std::to_string(height); }

std::vector<unsigned char> encodingOf(const Bitmap& picture) {
    MemoryStream out;
    picture.encode(out);
    return out.take();
}

// The file chosen among several for one picture: the most recently changed;
// between equals the BMP, then the first name.
const Candidate& newest(const std::vector<Candidate>& candidates) {
    return *std::max_element(candidates.begin(), candidates.end(), [](const Candidate& a, const Candidate& b) {
        if (a.changed != b.changed) return a.changed < b.changed;
        if (a.kind != b.kind) return a.kind == FileKind::Png && b.kind == FileKind::Bmp;
        return a.name > b.name;
    });
}

void judge(ImportRow& row, const PictureEntry& entry, const Candidate& file, const ImportOptions& options) {
    std::vector<unsigned char> bytes = ReadPictureFile(Utf8FromPath(file.path));
    std::optional<Bitmap> own;  // the file as a BMP, when it is one
    RgbaPicture source;
    if (file.kind == FileKind::Bmp) {
        own = Bitmap::decode(bytes);
        source = ToRgba(*own);
    } else {
        source = options.decodePng(bytes);
        RequireConsistent(source);
    }
    if (source.width == 0 || source.height == 0) throw invalidImage();
    // The record's dimension fields are 16 bits wide.
    if (source.width > UINT16_MAX || source.height > UINT16_MAX)
        throw pictureTooLarge(file.name + " (" + sizeOf(source.width, source.height) + ")");

    const Bitmap& stored = entry.picture;
    const std::vector<unsigned char> storedBytes = encodingOf(stored);
    if (source.width != static_cast<uint32_t>(stored.width()) ||
        source.height != static_cast<uint32_t>(stored.height())) {
        row.warnings.push_back({ImportWarning::Size, "size " + sizeOf(source.width, source.height) + ", stored " +
                                                         sizeOf(entry.width, entry.height)});
    }

    if (options.keepFormat) {
        if (stored.empty()) throw std::invalid_argument("the stored picture did not load: no format to keep");
        KeptFormat kept = EncodeInStoredFormat(stored, source);
        const bool sameFile = own && encodingOf(*own) == storedBytes;
        const bool samePixels = kept.inexactPixels == 0 && stored.isCompressed() &&
                                source.width == static_cast<uint32_t>(stored.width()) &&
                                source.height == static_cast<uint32_t>(stored.height()) &&
                                Bitmap::decode(kept.bmp).toRgb32() == stored.toRgb32();
        if (sameFile || samePixels || kept.bmp == storedBytes) {
            row.action = ImportAction::Unchanged;
            row.bmp = storedBytes;
            return;
        }
        if (own && formatOf(*own) != formatOf(stored)) {
            row.warnings.push_back({ImportWarning::Format, "format " + formatOf(*own) + ", stored " + formatOf(stored) +
                                                               "; converted to the stored format"});
        }
        if (kept.inexactPixels != 0) {
            row.warnings.push_back({ImportWarning::Inexact, std::to_string(kept.inexactPixels) +
                                                                (kept.inexactPixels == 1 ? " pixel" : " pixels") +
                                                                " not exact in the stored format"});
        }
        if (kept.uncompressed) {
            row.warnings.push_back({ImportWarning::Uncompressed, "stored compressed (RLE); written uncompressed"});
        }
        row.inexactPixels = kept.inexactPixels;
        row.bmp = std::move(kept.bmp);
    } else {
        row.bmp = own ? std::move(bytes) : EncodeRgbaAsBmp(source);
        const Bitmap stores = own ? *own : Bitmap::decode(row.bmp);
        if (encodingOf(stores) == storedBytes) {
            row.action = ImportAction::Unchanged;
            row.warnings.erase(std::remove_if(row.warnings.begin(), row.warnings.end(),
                                              [](const ImportNote& n) { return n.kind != ImportWarning::BothFiles; }),
                               row.warnings.end());
            return;
        }
        if (formatOf(stores) != formatOf(stored))
            row.warnings.push_back(
                {ImportWarning::Format, "format " + formatOf(stores) + ", stored " + formatOf(stored)});
    }
    row.action = ImportAction::Replace;
}

}  // namespace

bool ImportRow::has(ImportWarning kind) const {
    return std::any_of(warnings.begin(), warnings.end(), [kind](const ImportNote& n) { return n.kind == kind; });
}

bool ImportRow::hasFormatOrSizeWarning() const {
    return std::any_of(warnings.begin(), warnings.end(),
                       [](const ImportNote& n) { return n.kind != ImportWarning::BothFiles; });
}

size_t ImportPlan::count(ImportAction action) const {
    return static_cast<size_t>(
        std::count_if(rows.begin(), rows.end(), [action](const ImportRow& r) { return r.action == action; }));
}

const char* ActionName(ImportAction action) {
    switch (action) {
    case ImportAction::NoFile: return "no file";
    case ImportAction::Unchanged: return "unchanged";
    case ImportAction::Replace: return "replace";
    case ImportAction::Refused: return "refused";
    }
    return "?";
}

ImportPlan PlanImport(const SkinDocument& doc, const std::string& folder, const ImportOptions& options,
                      SkinObserver& observer) {
    ImportPlan plan;
    plan.folder = folder;
    plan.keepFormat = options.keepFormat;
    plan.pictureCount = doc.entries().size();

    std::vector<std::vector<Candidate>> candidates(plan.pictureCount);
    std::error_code error;
    fs::directory_iterator it(PathFromUtf8(folder), error);
    if (error) throw cannotOpen(folder);
    for (; it != fs::directory_iterator(); it.increment(error)) {
        const std::string name = Utf8FromPath(it->path().filename());
        FileKind kind = FileKind::Bmp;
        const std::optional<uint64_t> number = pictureNumber(name, kind);
        std::string reason;
        if (!number) {
            reason = "not named Img-N.bmp or Img-N.png";
        } else if (*number == 0) {
            reason = "pictures are numbered from Img-1";
        } else if (*number > plan.pictureCount) {
            reason = "the skin has " + std::to_string(plan.pictureCount) + " pictures";
        } else if (kind == FileKind::Png && !options.decodePng) {
            reason = "PNG files are not read here";
        } else if (std::error_code kindError; !it->is_regular_file(kindError)) {
            reason = "not a file";
        }
        if (!reason.empty()) {
            plan.ignored.push_back({name, reason});
            continue;
        }
        std::error_code timeError;
        fs::file_time_type changed = it->last_write_time(timeError);
        if (timeError) changed = fs::file_time_type::min();
        candidates[*number - 1].push_back({name, it->path(), kind, changed});
    }
    if (error) throw cannotOpen(folder);
    std::sort(plan.ignored.begin(), plan.ignored.end(),
              [](const IgnoredFile& a, const IgnoredFile& b) { return a.name < b.name; });

    observer.progressRange(0, static_cast<int>(plan.pictureCount), 0);
    plan.rows.resize(plan.pictureCount);
    for (size_t i = 0; i < plan.pictureCount; ++i) {
        ImportRow& row = plan.rows[i];
        row.index = i;
        if (!candidates[i].empty()) {
            const Candidate& chosen = newest(candidates[i]);
            row.file = Utf8FromPath(chosen.path);
            if (candidates[i].size() > 1) {
                std::string others;
                for (const Candidate& c : candidates[i]) {
                    if (&c != &chosen) others += (others.empty() ? "" : ", ") + c.name;
                }
                row.warnings.push_back({ImportWarning::BothFiles,
                                        "also " + others + "; the more recently changed " + chosen.name + " is used"});
            }
            try {
                judge(row, doc.entries()[i], chosen, options);
            } catch (const SkinError& e) {
                row.action = ImportAction::Refused;
                row.reason = e.what();
            } catch (const std::invalid_argument& e) {
                row.action = ImportAction::Refused;
                row.reason = e.what();
            }
            if (row.action == ImportAction::Refused) {
                row.bmp.clear();
                row.warnings.erase(
                    std::remove_if(row.warnings.begin(), row.warnings.end(),
                                   [](const ImportNote& n) { return n.kind != ImportWarning::BothFiles; }),
                    row.warnings.end());
            }
        }
        observer.progressPosition(static_cast<int>(i));
    }
    return plan;
}

std::vector<size_t> ReplaceRows(const ImportPlan& plan) {
    std::vector<size_t> rows;
    for (size_t i = 0; i < plan.rows.size(); ++i) {
        if (plan.rows[i].action == ImportAction::Replace) rows.push_back(i);
    }
    return rows;
}

size_t ApplyImport(SkinDocument& doc, const ImportPlan& plan, const std::vector<size_t>& chosen,
                   SkinObserver& observer) {
    if (plan.pictureCount != doc.entries().size() || plan.rows.size() != plan.pictureCount)
        throw std::invalid_argument("the import plan was made for another skin");
    for (const size_t r : chosen) {
        if (r >= plan.rows.size()) throw listIndexOutOfBounds(static_cast<long long>(r));
        const ImportAction action = plan.rows[r].action;
        if (action != ImportAction::Replace && action != ImportAction::Unchanged)
            throw std::invalid_argument(DisplayName(plan.rows[r].index) + " has no picture to import (" +
                                        ActionName(action) + ")");
    }
    observer.progressRange(0, static_cast<int>(chosen.size()), 0);
    size_t done = 0;
    for (const size_t r : chosen) {
        ReplacePicture(doc, plan.rows[r].index, plan.rows[r].bmp);
        observer.progressPosition(static_cast<int>(done++));
    }
    return done;
}

}  // namespace skin
