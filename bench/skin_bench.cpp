// skin-bench --skin FILE --work DIR [--gcftool PATH] [--repetitions N]
//            [--profile load|save|extract] [--curve]
//
// Times whole gcftool runs (info, save, extract, verify) and the core's
// LoadSkin on one skin against the plain operations that move the same
// bytes, in the same run, alternately, with a warm page cache: a read of the
// file into a buffer advised for huge pages (the physical limit of a load),
// `cp` + `sync`, and plain copies of the records into one file or into as
// many files. Prints the median and the spread (fastest to slowest run) of
// each, and the peak resident memory of each gcftool command.
// --profile runs only the named core operation, N times, for a profiler.
// --curve prints one CSV line (for the size curve) instead of the table.

#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "baselines.h"
#include "bench_timing.h"
#include "peak_memory.h"
#include "report.h"
#include "skin/byte_stream.h"
#include "skin/extractor.h"
#include "skin/skin_copy.h"
#include "skin/skin_format.h"
#include "skin/skin_loader.h"

namespace {

namespace fs = std::filesystem;

struct Options {
    std::string skin;
    std::string work;
    std::string gcftool;
    std::string profile;
    int repetitions = 7;
    bool curve = false;
};

Options parse(int argc, char** argv) {
    Options o;
    bool bad = false;
    for (int i = 1; i < argc; ++i) {
        const std::string name = argv[i];
        if (name == "--curve") {
            o.curve = true;
            continue;
        }
        if (i + 1 >= argc) {
            bad = true;
            break;
        }
        const std::string value = argv[++i];
        if (name == "--skin") o.skin = value;
        else if (name == "--work") o.work = value;
        else if (name == "--gcftool") o.gcftool = value;
        else if (name == "--repetitions") o.repetitions = std::atoi(value.c_str());
        else if (name == "--profile") o.profile = value;
        else bad = true;
    }
    const bool knownProfile = o.profile.empty() || o.profile == "load" || o.profile == "save" || o.profile == "extract";
    if (bad || o.skin.empty() || o.work.empty() || o.repetitions < 1 || !knownProfile ||
        (o.profile.empty() && o.gcftool.empty())) {
        std::fprintf(stderr,
                     "usage: skin-bench --skin FILE --work DIR --gcftool PATH [--repetitions N] [--curve]\n"
                     "       skin-bench --skin FILE --work DIR --profile load|save|extract [--repetitions N]\n");
        std::exit(2);
    }
    return o;
}

constexpr double kMs = 1e3;
constexpr double kMiB = 1024.0 * 1024.0;

std::string timeOf(const std::vector<double>& runs) {
    return bench::format("%.1f ms", bench::median(runs) * kMs) + bench::format(" (%.0f", bench::fastest(runs) * kMs) +
           bench::format("-%.0f)", bench::slowest(runs) * kMs);
}

bench::ReportRow ratioRow(const std::string& operation, const std::string& baseline, const bench::Timings& t,
                          std::optional<double> target) {
    const double ratio = bench::median(t.operation) / bench::median(t.baseline);
    return {operation,
            timeOf(t.operation),
            baseline + ": " + timeOf(t.baseline),
            bench::format("%.2f", ratio),
            target ? bench::format("<= %.1fx", *target) : "-",
            !target || ratio <= *target};
}

// verify exits 1 when it reports findings: the bench skin has some by design
// (trailing bytes after the rows of every 50th picture).
bool succeeded(const bench::ChildRun& run, const std::vector<std::string>& argv) {
    return run.exitStatus == 0 || (run.exitStatus == 1 && argv.size() > 1 && argv[1] == "verify");
}

// A whole program run; fails the benchmark when the program fails.
double timeRun(const std::vector<std::string>& argv) {
    const bench::ChildRun run = bench::runMeasured(argv);
    if (!succeeded(run, argv)) bench::fail(argv[0] + " " + argv[1] + " failed");
    return run.seconds;
}

// Where the extractor finds the BMP image of every record.
std::vector<bench::ByteRange> storedImageRanges(const skin::SkinDocument& doc) {
    std::vector<bench::ByteRange> ranges;
    for (const skin::PictureEntry& e : doc.entries()) {
        ranges.push_back({skin::RecordPosition(doc.head().dataStart, e.recordOffset) + skin::kRecordHeaderSize,
                          uint64_t{e.recordLength} - skin::kRecordDimensionsSize});
    }
    return ranges;
}

// Whole records, marker to the last BMP byte: what a save writes, less the header region.
std::vector<bench::ByteRange> recordRanges(const skin::SkinDocument& doc) {
    std::vector<bench::ByteRange> ranges;
    for (const skin::PictureEntry& e : doc.entries()) {
        ranges.push_back({skin::RecordPosition(doc.head().dataStart, e.recordOffset),
                          skin::kRecordHeaderSize + uint64_t{e.recordLength} - skin::kRecordDimensionsSize});
    }
    return ranges;
}

double timeLoad(const std::string& path) {
    skin::SkinDocument doc;
    return bench::secondsOf([&] {
        if (skin::LoadSkin(doc, path) != skin::LoadResult::Loaded) bench::fail("cannot load " + path);
    });  // the document is released after the clock stopped
}

}  // namespace

int main(int argc, char** argv) {
    const Options o = parse(argc, argv);
    fs::create_directories(o.work);
    const auto fileSize = static_cast<double>(fs::file_size(o.skin));
    const std::string saved = o.work + "/saved.gcf", copied = o.work + "/copied.gcf";
    const std::string recordsCopied = o.work + "/records.gcf";
    const std::string extracted = o.work + "/extracted", written = o.work + "/written";
    const int n = o.repetitions;

    bench::warmPageCache(o.skin);

    if (!o.profile.empty()) {
        skin::SkinDocument doc;
        if (skin::LoadSkin(doc, o.skin) != skin::LoadResult::Loaded) bench::fail("cannot load " + o.skin);
        std::function<double()> run = [&] { return timeLoad(o.skin); };
        if (o.profile == "save") run = [&] { return bench::secondsOf([&] { skin::CopySkin(o.skin, saved); }); };
        if (o.profile == "extract") {
            run = [&] {
                fs::remove_all(extracted);
                return bench::secondsOf([&] {
                    skin::FileStream file(o.skin, skin::FileStream::Mode::Read);
                    skin::ExtractAllPictures(doc, file, extracted);
                });
            };
        }
        for (int r = 0; r < n; ++r) std::printf("%s: %.1f ms\n", o.profile.c_str(), run() * kMs);
        return 0;
    }

    // Memory first, each command once, before this process holds the skin: a
    // child's peak resident size starts from its parent's at the moment it
    // was started (the parent's pages count until the exec).
    const std::string& g = o.gcftool;
    fs::remove(saved);
    fs::remove_all(extracted);
    const bench::ChildRun infoRun = bench::runMeasured({g, "info", o.skin});
    const bench::ChildRun saveRun = bench::runMeasured({g, "save", o.skin, saved});
    const bench::ChildRun extractRun = bench::runMeasured({g, "extract", o.skin, extracted});
    const bench::ChildRun verifyRun = bench::runMeasured({g, "verify", o.skin});
    if (infoRun.exitStatus != 0 || saveRun.exitStatus != 0 || extractRun.exitStatus != 0 ||
        !succeeded(verifyRun, {g, "verify"}))
        bench::fail("a gcftool command failed on " + o.skin);
    // Two pictures, the first and the middle one, replaced by the largest
    // picture as extract wrote it: the save writes those two from memory.
    // Taken from the files, since loading the skin here would raise the
    // peak that the children after it inherit.
    const std::string replacement = o.work + "/replacement.bmp";
    size_t pictures = 0;
    fs::path largest;
    for (const auto& item : fs::directory_iterator(extracted)) {
        ++pictures;
        if (largest.empty() || item.file_size() > fs::file_size(largest)) largest = item.path();
    }
    if (largest.empty()) bench::fail("nothing extracted from " + o.skin);
    fs::copy_file(largest, replacement, fs::copy_options::overwrite_existing);
    const std::vector<std::string> saveReplacing = {g,           "save",
                                                    o.skin,      saved,
                                                    "--replace", "1=" + replacement,
                                                    "--replace", std::to_string(pictures / 2 + 1) + "=" + replacement};
    fs::remove(saved);
    const bench::ChildRun saveReplacingRun = bench::runMeasured(saveReplacing);
    if (saveReplacingRun.exitStatus != 0) bench::fail("gcftool save --replace failed on " + o.skin);

    skin::SkinDocument doc;
    if (skin::LoadSkin(doc, o.skin) != skin::LoadResult::Loaded) bench::fail("cannot load " + o.skin);
    const std::vector<bench::ByteRange> images = storedImageRanges(doc), records = recordRanges(doc);

    // The operations and their baselines, each timing only its own work.
    auto info = [&] { return timeRun({g, "info", o.skin}); };
    auto load = [&] { return timeLoad(o.skin); };
    auto hugeRead = [&] {
        bench::HugeBytes file;
        return bench::secondsOf([&] { file = bench::readWholeFileHuge(o.skin); });
    };
    auto plainRead = [&] {
        bench::FileBytes file;
        return bench::secondsOf([&] { file = bench::readWholeFile(o.skin); });
    };
    auto save = [&] {
        fs::remove(saved);
        return timeRun({g, "save", o.skin, saved});
    };
    auto saveReplacingTwo = [&] {
        fs::remove(saved);
        return timeRun(saveReplacing);
    };
    auto cpSync = [&] {
        fs::remove(copied);
        return timeRun({"/bin/cp", o.skin, copied}) + timeRun({"/bin/sync", copied});
    };
    auto copyRecords = [&] {
        fs::remove(recordsCopied);
        return bench::secondsOf([&] { bench::copyRangesSynced(o.skin, records, recordsCopied); });
    };
    // Each extraction goes to a new folder, as the first extraction of a skin
    // does: replacing 1,500 files by truncation makes the file system start
    // writing them back at once, and the figures then follow the disk.
    auto extract = [&] {
        fs::remove_all(extracted);
        return timeRun({g, "extract", o.skin, extracted});
    };
    auto copyImages = [&](bool renameIntoPlace) {
        return [&, renameIntoPlace] {
            fs::remove_all(written);
            return bench::secondsOf([&] { bench::copyRanges(o.skin, images, written, renameIntoPlace); });
        };
    };
    auto verify = [&] { return timeRun({g, "verify", o.skin}); };

    if (o.curve) {
        // MiB, then median ms of: gcftool info, LoadSkin, huge-page read, gcftool save, cp + sync.
        const bench::Timings loads = bench::compare(n, load, hugeRead);
        const bench::Timings infos = bench::compare(n, info, hugeRead);
        const bench::Timings saves = bench::compare(n, save, cpSync);
        std::printf("%.1f,%.1f,%.1f,%.1f,%.1f,%.1f\n", fileSize / kMiB, bench::median(infos.operation) * kMs,
                    bench::median(loads.operation) * kMs, bench::median(loads.baseline) * kMs,
                    bench::median(saves.operation) * kMs, bench::median(saves.baseline) * kMs);
        return 0;
    }

    std::printf("Skin %s: %.1f MiB, %zu pictures; median (fastest-slowest) of %d runs each, warm page cache\n\n",
                o.skin.c_str(), fileSize / kMiB, doc.entries().size(), n);
    bench::printHeader();
    // Every command holds at most a record's worth beside the program,
    // whatever the skin's size.
    auto memoryRow = [&](const std::string& command, const bench::ChildRun& run) {
        const double peak = static_cast<double>(run.peakResidentKiB) * 1024.0;
        bench::printRow({"gcftool " + command + ": peak resident memory", bench::format("%.1f MiB", peak / kMiB),
                         bench::format("file size: %.1f MiB", fileSize / kMiB), "", "<= 64 MiB", peak <= 64 * kMiB});
    };
    memoryRow("info", infoRun);
    memoryRow("extract", extractRun);
    memoryRow("verify", verifyRun);
    memoryRow("save", saveRun);
    memoryRow("save --replace (two pictures)", saveReplacingRun);

    const std::string files = bench::format("%.0f files", static_cast<double>(images.size()));
    bench::printRow(ratioRow("gcftool info", "read into huge-page buffer", bench::compare(n, info, hugeRead), 1.5));
    bench::printRow(ratioRow("LoadSkin", "read into huge-page buffer", bench::compare(n, load, hugeRead), 1.5));
    bench::printRow(ratioRow("LoadSkin", "read into malloc buffer", bench::compare(n, load, plainRead), std::nullopt));
    bench::printRow(ratioRow("read into huge-page buffer", "read into malloc buffer",
                             bench::compare(n, hugeRead, plainRead), std::nullopt));
    bench::printRow(ratioRow("gcftool save", "cp + sync", bench::compare(n, save, cpSync), 1.2));
    bench::printRow(ratioRow("gcftool save --replace (two pictures)", "cp + sync",
                             bench::compare(n, saveReplacingTwo, cpSync), 1.2));
    bench::printRow(ratioRow("gcftool save", "copy the records + fsync + rename", bench::compare(n, save, copyRecords),
                             std::nullopt));
    bench::printRow(
        ratioRow("gcftool extract", "copy the images to " + files, bench::compare(n, extract, copyImages(false)), 1.3));
    bench::printRow(ratioRow("gcftool extract", "the same, each file renamed into place",
                             bench::compare(n, extract, copyImages(true)), std::nullopt));
    bench::printRow(ratioRow("gcftool extract", "cp + sync", bench::compare(n, extract, cpSync), std::nullopt));
    bench::printRow(
        ratioRow("gcftool verify", "read into huge-page buffer", bench::compare(n, verify, hugeRead), std::nullopt));
    return 0;
}
