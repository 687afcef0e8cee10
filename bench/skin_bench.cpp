// skin-bench --skin FILE --work DIR [--gcftool PATH] [--repetitions N] [--profile load|save|extract]
//
// Times LoadSkin, WriteSkin and ExtractAllPictures on one skin against the
// plain file operations that move the same bytes, in the same run and with a
// warm page cache, and measures the peak memory of `gcftool info` on it.
// --profile runs only the named operation, N times, for a profiler to watch.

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
#include "skin/skin_format.h"
#include "skin/skin_loader.h"
#include "skin/skin_writer.h"

namespace {

struct Options {
    std::string skin;
    std::string work;
    std::string gcftool;
    std::string profile;
    int repetitions = 7;
};

Options parse(int argc, char** argv) {
    Options o;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string name = argv[i], value = argv[i + 1];
        if (name == "--skin") o.skin = value;
        else if (name == "--work") o.work = value;
        else if (name == "--gcftool") o.gcftool = value;
        else if (name == "--repetitions") o.repetitions = std::atoi(value.c_str());
        else if (name == "--profile") o.profile = value;
        else bench::fail("unknown option " + name);
    }
    const bool knownProfile = o.profile.empty() || o.profile == "load" || o.profile == "save" || o.profile == "extract";
    if (o.skin.empty() || o.work.empty() || o.repetitions < 1 || argc % 2 == 0 || !knownProfile) {
        std::fprintf(stderr, "usage: skin-bench --skin FILE --work DIR [--gcftool PATH] [--repetitions N] "
                             "[--profile load|save|extract]\n");
        std::exit(2);
    }
    return o;
}

constexpr double kMs = 1e3;
constexpr double kMiB = 1024.0 * 1024.0;

bench::ReportRow ratioRow(const std::string& operation, const std::string& baseline, const bench::Timings& t,
                          double target) {
    const double op = bench::median(t.operation), base = bench::median(t.baseline);
    const double ratio = op / base;
    return {operation, bench::format("%.1f ms", op * kMs), baseline + bench::format(": %.1f ms", base * kMs),
            bench::format("%.2f", ratio), bench::format("<= %.1fx", target), ratio <= target};
}

double timeLoad(const std::string& path) {
    skin::SkinDocument doc;
    const double s = bench::secondsOf([&] {
        if (skin::LoadSkin(doc, path) != skin::LoadResult::Loaded) bench::fail("cannot load " + path);
    });
    return s;  // the document is released after the clock stopped
}

double timeRead(const std::string& path) {
    bench::FileBytes file;
    return bench::secondsOf([&] { file = bench::readWholeFile(path); });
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

// The images themselves, read once, for the baseline that only writes.
std::vector<std::vector<unsigned char>> storedImages(const std::vector<bench::ByteRange>& ranges,
                                                     const std::string& path) {
    skin::FileStream file(path, skin::FileStream::Mode::Read);
    std::vector<std::vector<unsigned char>> images;
    for (const bench::ByteRange& r : ranges) {
        file.seek(static_cast<int64_t>(r.offset), skin::SeekOrigin::Begin);
        std::vector<unsigned char> bmp(static_cast<size_t>(r.length));
        file.read(bmp.data(), bmp.size());
        images.push_back(std::move(bmp));
    }
    return images;
}

}  // namespace

int main(int argc, char** argv) {
    const Options o = parse(argc, argv);
    std::filesystem::create_directories(o.work);
    const auto fileSize = static_cast<double>(std::filesystem::file_size(o.skin));

    // Memory first: a child's peak resident size starts from its parent's at
    // the moment it was started (the parent's pages count until the exec),
    // so this process must not yet hold the skin.
    std::optional<bench::ChildRun> info;
    if (!o.gcftool.empty()) {
        bench::runMeasured({o.gcftool, "info", o.skin});  // warms the page cache
        info = bench::runMeasured({o.gcftool, "info", o.skin});
        if (info->exitStatus != 0) bench::fail("gcftool info failed");
    }

    bench::readWholeFile(o.skin);  // warm the page cache
    skin::SkinDocument doc;
    if (skin::LoadSkin(doc, o.skin) != skin::LoadResult::Loaded) bench::fail("cannot load " + o.skin);
    std::printf("Skin %s: %.1f MiB, %zu pictures; median of %d runs each, warm page cache\n\n", o.skin.c_str(),
                fileSize / kMiB, doc.entries().size(), o.repetitions);
    if (o.profile.empty()) bench::printHeader();
    if (info) {
        const double peak = static_cast<double>(info->peakResidentKiB) * 1024.0;
        bench::printRow({"gcftool info: peak resident memory", bench::format("%.1f MiB", peak / kMiB),
                         bench::format("file size: %.1f MiB", fileSize / kMiB),
                         bench::format("%+.1f MiB", (peak - fileSize) / kMiB), "<= file + 64 MiB",
                         peak <= fileSize + 64 * kMiB});
    }

    const std::string saved = o.work + "/saved.gcf", copied = o.work + "/copied.gcf";
    const std::string extracted = o.work + "/extracted", written = o.work + "/written";
    auto load = [&] { return timeLoad(o.skin); };
    auto save = [&] { return bench::secondsOf([&] { skin::WriteSkin(doc, o.skin, saved); }); };
    // Each extraction goes to a new folder, as the first extraction of a skin
    // does: replacing 1,500 files by truncation makes the file system start
    // writing them back at once, and the figures then follow the disk.
    auto extract = [&] {
        std::filesystem::remove_all(extracted);
        return bench::secondsOf([&] {
            skin::FileStream file(o.skin, skin::FileStream::Mode::Read);
            skin::ExtractAllPictures(doc, file, extracted);
        });
    };

    const int n = o.repetitions;
    if (!o.profile.empty()) {
        std::function<double()> run = extract;
        if (o.profile == "load") run = load;
        if (o.profile == "save") run = save;
        for (int r = 0; r < n; ++r) std::printf("%s: %.1f ms\n", o.profile.c_str(), run() * kMs);
        return 0;
    }

    bench::printRow(ratioRow("LoadSkin", "read whole file", bench::compare(n, load, [&] { return timeRead(o.skin); }),
                             1.3));
    bench::printRow(ratioRow("WriteSkin", "copy + fsync + rename",
                             bench::compare(n, save, [&] {
                                 return bench::secondsOf([&] { bench::copyFileSynced(o.skin, copied); });
                             }),
                             1.5));
    // Two baselines for extraction: writing the images from memory, and the
    // fastest way found to copy them out of the file, which also reads them.
    const std::vector<bench::ByteRange> ranges = storedImageRanges(doc);
    const std::vector<std::vector<unsigned char>> images = storedImages(ranges, o.skin);
    const std::string files = bench::format("%.0f files", static_cast<double>(images.size()));
    bench::printRow(ratioRow("ExtractAllPictures", "write " + files + " from memory",
                             bench::compare(n, extract,
                                            [&] {
                                                std::filesystem::remove_all(written);
                                                return bench::secondsOf([&] { bench::writeFiles(written, images); });
                                            }),
                             1.3));
    bench::printRow(ratioRow("ExtractAllPictures", "copy_file_range to " + files,
                             bench::compare(n, extract,
                                            [&] {
                                                std::filesystem::remove_all(written);
                                                return bench::secondsOf(
                                                    [&] { bench::copyRanges(o.skin, ranges, written); });
                                            }),
                             1.3));
    return 0;
}
