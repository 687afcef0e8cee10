// Folder import: the plan of what each Img-N file would do, and its application.

#include "skin/import_plan.h"

#include <algorithm>
#include <cctype>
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

// A file whose name gives the number of a picture in the skin. PlanImport gathers these per
// picture before it reads the content of one, so that several files for the same picture can be
// weighed against each other.
struct Candidate {
    std::string name;
    fs::path path;
    FileKind kind;
    fs::file_time_type changed;
};

// The cast to unsigned char is needed because std::tolower is undefined for negative values, which
// the bytes of non-ASCII UTF-8 names are where char is signed.
std::string lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// What a file name says about the picture it is for. "Img-N.bmp" and
// "Img-N.png" name picture N in any case and with leading zeros, as editors
// and Windows users write them. A name that starts as one and then strays
// ("Img_3.png", "Img-3 (1).png", "Img-3.jpg") is a near miss: it names no
// picture, and the plan says which one it looks like and why it was not
// taken.
struct NameMatch {
    enum class Kind { Picture, NearMiss, Other };
    Kind kind = Kind::Other;
    FileKind file = FileKind::Bmp;
    uint64_t number = 0;      // UINT64_MAX for a number too long to be a picture's
    std::string shownNumber;  // the number as written, without leading zeros
    std::string why;          // NearMiss: what keeps the name from being Img-N
};

// Cuts the name into "Img", a run of separators, digits, a rest and the extension. "IMG-007.png"
// gives separator "-", number 7 and an empty rest: a Picture. A name without "Img" or without
// digits stays Other; once both are found, the first fault in the order extension, separator, rest
// becomes the reason of a NearMiss.
NameMatch matchName(const std::string& name) {
    NameMatch match;
    const size_t dot = name.rfind('.');
    const std::string extension = dot == std::string::npos ? std::string() : lower(name.substr(dot));
    // Without a dot the stem is the whole name and the extension is empty, so "Img-3" ends as a
    // near miss for its extension.
    const std::string stem = name.substr(0, dot);
    if (stem.size() < 3 || lower(stem.substr(0, 3)) != "img") return match;
    size_t at = 3;
    while (at < stem.size() && (stem[at] == '-' || stem[at] == '_' || stem[at] == ' ' || stem[at] == '.')) ++at;
    const std::string separator = stem.substr(3, at - 3);
    const size_t digitsStart = at;
    while (at < stem.size() && isDigit(stem[at])) ++at;
    if (at == digitsStart) return match;
    const std::string rest = stem.substr(at);

    std::string digits = stem.substr(digitsStart, at - digitsStart);
    // At least one digit is kept. For "000" the search returns npos, the minimum is 2, and "0"
    // remains for PlanImport to turn away; "007" becomes "7".
    digits.erase(0, std::min(digits.find_first_not_of('0'), digits.size() - 1));
    match.shownNumber = digits;
    match.number = digits.size() > 9 ? UINT64_MAX : std::stoull(digits);
    match.file = IsPngName(name) ? FileKind::Png : FileKind::Bmp;
    if (extension != ".bmp" && extension != ".png") {
        match.why = "only .bmp and .png files are read";
    } else if (separator != "-") {
        match.why =
            separator.empty() ? "no \"-\" between \"Img\" and the number" : "\"" + separator + "\" in place of \"-\"";
    } else if (!rest.empty()) {
        match.why = "\"" + rest + "\" after the number";
    }
    match.kind = match.why.empty() ? NameMatch::Kind::Picture : NameMatch::Kind::NearMiss;
    return match;
}

std::string sizeOf(uint32_t width, uint32_t height) { return std::to_string(width) + " x " + std::to_string(height); }

ImportWarning importWarning(KeptFormatNoteKind kind) {
    switch (kind) {
    case KeptFormatNoteKind::Format: return ImportWarning::Format;
    case KeptFormatNoteKind::Inexact: return ImportWarning::Inexact;
    case KeptFormatNoteKind::Uncompressed: return ImportWarning::Uncompressed;
    }
    // The switch has no default, so a kind it does not list ends here and is not passed off as one
    // of the known warnings.
    throw std::logic_error("a kept-format note of no known kind");
}

// The bytes a picture encodes to. judge compares pictures through this, so a BMP file is held
// against the stored picture in the form both are written in.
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

// "a and b", "a, b and c".
std::string listed(const std::vector<std::string>& names) {
    std::string text;
    for (size_t i = 0; i < names.size(); ++i) {
        text += i == 0 ? "" : i + 1 == names.size() ? " and " : ", ";
        text += names[i];
    }
    return text;
}

// Two files of one kind for one picture (names that differ only in case or
// leading zeros): neither is more the picture than the other, and which one
// changed last says nothing about which one the user meant. The names of
// the files of the kind that has several, sorted; empty when each kind has
// at most one (a BMP beside a PNG is the pair that export and an editor
// leave, and the newer is used).
std::vector<std::string> ambiguousNames(const std::vector<Candidate>& candidates) {
    // The BMP files are looked at first, so when both kinds have several files the names returned
    // are those of the BMPs.
    for (const FileKind kind : {FileKind::Bmp, FileKind::Png}) {
        std::vector<std::string> names;
        for (const Candidate& c : candidates)
            if (c.kind == kind) names.push_back(c.name);
        if (names.size() > 1) {
            std::sort(names.begin(), names.end());
            return names;
        }
    }
    return {};
}

// Fills row from the picture file at path, judged against entry's stored
// picture; name is the file's name for messages. Raises the file's read and
// decode failures.
void judge(ImportRow& row, const PictureEntry& entry, const std::string& path, FileKind kind, const std::string& name,
           const ImportOptions& options) {
    // Whatever goes wrong from here on is thrown, possibly after a warning was added to row.
    // PlanImport catches the failure and tidies the row; PlanPictureFile lets it through, and its
    // row is lost with it.
    std::vector<unsigned char> bytes = ReadWholePictureFile(path);
    std::optional<Bitmap> own;  // the file as a BMP, when it is one
    RgbaPicture source;
    if (kind == FileKind::Bmp) {
        own = Bitmap::decode(bytes);
        source = ToRgba(*own);
    } else {
        source = options.decodePng(bytes);
        // The PNG decoder is a function supplied by the caller, so its result is checked before
        // the width and height are relied on.
        RequireConsistent(source);
    }
    if (source.width == 0 || source.height == 0) throw invalidImage();
    // The record's dimension fields are 16 bits wide.
    if (source.width > UINT16_MAX || source.height > UINT16_MAX)
        throw pictureTooLarge(name + " (" + sizeOf(source.width, source.height) + ")");

    const Bitmap& stored = entry.picture;
    const std::vector<unsigned char> storedBytes = encodingOf(stored);
    // A different size is a warning and not a refusal: the row can still end as Replace, and the
    // caller decides.
    if (source.width != static_cast<uint32_t>(stored.width()) ||
        source.height != static_cast<uint32_t>(stored.height())) {
        row.warnings.push_back({ImportWarning::Size, "size " + sizeOf(source.width, source.height) + ", stored " +
                                                         sizeOf(entry.width, entry.height)});
    }

    if (options.keepFormat) {
        // Keeping the format needs the stored picture's layout to encode into. PlanImport turns
        // this exception into a refused row with the same text.
        if (stored.empty()) throw std::invalid_argument("the stored picture did not load: no format to keep");
        KeptFormat kept = EncodeInStoredFormat(stored, source);
        // Three ways to find that nothing would change. The file may encode to the stored bytes
        // itself, even if encoding its pixels anew would give others. A compressed stored picture
        // may come back in other bytes, so there the decoded pixels are compared, after the
        // cheaper tests of exactness and size. Otherwise the new encoding must equal the stored
        // bytes.
        const bool sameFile = own && encodingOf(*own) == storedBytes;
        const bool samePixels = kept.inexactPixels == 0 && stored.isCompressed() &&
                                source.width == static_cast<uint32_t>(stored.width()) &&
                                source.height == static_cast<uint32_t>(stored.height()) &&
                                Bitmap::decode(kept.bmp).toRgb32() == stored.toRgb32();
        if (sameFile || samePixels || kept.bmp == storedBytes) {
            row.action = ImportAction::Unchanged;
            // An unchanged row carries bytes too, because ApplyImport accepts such rows. These are
            // the stored ones, so applying the row does not swap in another encoding of the same
            // picture.
            row.bmp = storedBytes;
            return;
        }
        // The notes must be drawn up before kept.bmp is moved into the row below, as
        // DescribeKeptFormat reads kept.
        for (KeptFormatNote& note : DescribeKeptFormat(own ? &*own : nullptr, stored, kept))
            row.warnings.push_back({importWarning(note.kind), std::move(note.text)});
        row.inexactPixels = kept.inexactPixels;
        row.bmp = std::move(kept.bmp);
    } else {
        // A BMP file is taken byte for byte, a PNG is encoded first. The move empties bytes, so
        // the lines after this use own or row.bmp. The PNG's encoding is decoded again so that
        // both kinds are compared with the stored picture as a Bitmap.
        row.bmp = own ? std::move(bytes) : EncodeRgbaAsBmp(source);
        const Bitmap stores = own ? *own : Bitmap::decode(row.bmp);
        if (encodingOf(stores) == storedBytes) {
            row.action = ImportAction::Unchanged;
            // An unchanged picture has no size or format to warn about; the note on which of two
            // files was used still holds.
            row.warnings.erase(std::remove_if(row.warnings.begin(), row.warnings.end(),
                                              [](const ImportNote& n) { return n.kind != ImportWarning::BothFiles; }),
                               row.warnings.end());
            return;
        }
        if (DescribePixelFormat(stores) != DescribePixelFormat(stored))
            row.warnings.push_back({ImportWarning::Format, "format " + DescribePixelFormat(stores) + ", stored " +
                                                               DescribePixelFormat(stored)});
    }
    // Reached when neither branch found the picture unchanged.
    row.action = ImportAction::Replace;
}

}  // namespace

bool ImportRow::has(ImportWarning kind) const {
    return std::any_of(warnings.begin(), warnings.end(), [kind](const ImportNote& n) { return n.kind == kind; });
}

bool ImportRow::hasFormatOrSizeWarning() const {
    // Defined by exclusion: every kind except BothFiles counts, Inexact and Uncompressed included,
    // and so would a kind added to ImportWarning later.
    return std::any_of(warnings.begin(), warnings.end(),
                       [](const ImportNote& n) { return n.kind != ImportWarning::BothFiles; });
}

std::string DescribeCounts(const ImportPlan& plan) {
    return std::to_string(plan.count(ImportAction::Replace)) + " to replace, " +
           std::to_string(plan.count(ImportAction::Unchanged)) + " unchanged, " +
           std::to_string(plan.count(ImportAction::Refused)) + " refused, " +
           std::to_string(plan.count(ImportAction::NoFile)) + " without a file";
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

    // Slot n - 1 holds the files for Img-n.
    std::vector<std::vector<Candidate>> candidates(plan.pictureCount);
    std::error_code error;
    fs::directory_iterator it(PathFromUtf8(folder), error);
    if (error) throw cannotOpen(folder, error.message());
    // The error_code forms keep filesystem exceptions out of the loop. A failed increment makes
    // the iterator equal to the end, so the loop stops as if the folder were finished; the test of
    // error after it tells the two apart.
    for (; it != fs::directory_iterator(); it.increment(error)) {
        const std::string name = Utf8FromPath(it->path().filename());
        const NameMatch match = matchName(name);
        std::error_code kindError;
        // If the file's type cannot be read this is false, and the entry is ignored like a folder.
        const bool regular = it->is_regular_file(kindError);
        IgnoredFile ignored{.name = name, .reason = {}, .looksLike = {}};
        // The first reason that fits is the one reported. In a skin of 12 pictures, Img-0.bmp
        // fails the test for zero and Img-13.bmp the test against the count. Those two tests also
        // keep number - 1 within candidates below, so they must come before the file is stored.
        if (match.kind == NameMatch::Kind::NearMiss && regular) {
            ignored.reason = match.why;
            ignored.looksLike = "Img-" + match.shownNumber;
        } else if (match.kind != NameMatch::Kind::Picture) {
            ignored.reason = "not named Img-N.bmp or Img-N.png";
        } else if (match.number == 0) {
            ignored.reason = "pictures are numbered from Img-1";
        } else if (match.number > plan.pictureCount) {
            ignored.reason = "the skin has " + std::to_string(plan.pictureCount) + " pictures";
        } else if (match.file == FileKind::Png && !options.decodePng) {
            ignored.reason = "PNG files are not read here";
        } else if (!regular) {
            ignored.reason = "not a file";
        }
        if (!ignored.reason.empty()) {
            plan.ignored.push_back(std::move(ignored));
            continue;
        }
        std::error_code timeError;
        fs::file_time_type changed = it->last_write_time(timeError);
        // A file whose time cannot be read counts as the oldest and loses to one with a later
        // time. If neither time can be read they are equal, and newest prefers the BMP.
        if (timeError) changed = fs::file_time_type::min();
        candidates[match.number - 1].push_back({name, it->path(), match.file, changed});
    }
    if (error) throw cannotOpen(folder, error.message());
    // Directory iteration has no specified order; sorting makes the list the same from run to run.
    std::sort(plan.ignored.begin(), plan.ignored.end(),
              [](const IgnoredFile& a, const IgnoredFile& b) { return a.name < b.name; });

    observer.progressRange(0, static_cast<int>(plan.pictureCount), 0);
    // One row per picture, row i for entry i. ApplyImport checks for this number of rows. A
    // picture without candidates keeps its row as resize made it, apart from the index.
    plan.rows.resize(plan.pictureCount);
    for (size_t i = 0; i < plan.pictureCount; ++i) {
        ImportRow& row = plan.rows[i];
        row.index = i;
        // Has to come before newest, which would quietly pick one. Img-03.bmp and Img-3.bmp both
        // give number 3, so that picture is refused without either being read. Past this test
        // there is at most one BMP and one PNG.
        if (const std::vector<std::string> names = ambiguousNames(candidates[i]); !names.empty()) {
            row.action = ImportAction::Refused;
            row.reason = "ambiguous: " + listed(names) + (names.size() == 2 ? " both" : " all") + " name " +
                         DisplayName(i) + "; keep one";
        } else if (!candidates[i].empty()) {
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
            // A file that cannot be read or used refuses its own row, and planning goes on with
            // the next picture. Exceptions of other types than these two end the whole plan.
            try {
                judge(row, doc.entries()[i], row.file, chosen.kind, chosen.name, options);
            } catch (const SkinError& e) {
                row.action = ImportAction::Refused;
                row.reason = WithReason(e);
            } catch (const std::invalid_argument& e) {
                row.action = ImportAction::Refused;
                row.reason = e.what();
            }
            // judge may have added a size warning before it threw. A refused row keeps no bytes
            // and no such warning, but it keeps the BothFiles note, which tells the user which
            // file the refusal is about.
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

ImportRow PlanPictureFile(const SkinDocument& doc, size_t index, const std::string& path,
                          const ImportOptions& options) {
    return PlanPictureFile(doc.entry(index), index, path, options);
}

// The index says which picture the file is for, so its name need not be Img-N, and the extension
// serves to choose the decoder: whatever is not .png is read as a BMP. Unlike PlanImport this
// gives no Refused row; failures reach the caller as exceptions, and a returned row is Replace or
// Unchanged.
ImportRow PlanPictureFile(const PictureEntry& entry, size_t index, const std::string& path,
                          const ImportOptions& options) {
    ImportRow row;
    row.index = index;
    row.file = path;
    const std::string name = Utf8FromPath(PathFromUtf8(path).filename());
    const FileKind kind = IsPngName(path) ? FileKind::Png : FileKind::Bmp;
    if (kind == FileKind::Png && !options.decodePng) throw std::invalid_argument("PNG files are not read here");
    judge(row, entry, path, kind, name, options);
    return row;
}

bool IsPngName(const std::string& path) { return lower(Utf8FromPath(PathFromUtf8(path).extension())) == ".png"; }

std::string DescribeIgnored(const IgnoredFile& file) {
    if (file.looksLike.empty()) return file.name + " (" + file.reason + ")";
    return file.name + " (looks like " + file.looksLike + ": " + file.reason + ")";
}

// The result can be passed to ApplyImport as its chosen rows. Unchanged rows are left out, though
// ApplyImport would take them.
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
    // The whole choice is checked before the first replacement, so a bad index or a row without a
    // picture leaves the document as it was. The index test must come first, since the next line
    // uses it.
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
        // If this throws, the replacements made so far stay in the document; EditHistory::record,
        // when the import runs as its change, still records them as a step that can be undone. A
        // row chosen twice is applied and counted twice.
        ReplacePicture(doc, plan.rows[r].index, plan.rows[r].bmp);
        observer.progressPosition(static_cast<int>(done++));
    }
    return done;
}

}  // namespace skin
