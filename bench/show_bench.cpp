// show-bench --skin FILE [--repetitions N]
//
// Times what the picture view does to show a selected 800 x 480 picture in
// its 532 x 320 place, step by step, with the view's own functions: convert
// the stored rows straight into the view's image (reused from the previous
// picture of that size), smooth it once to the fitted size on this thread,
// copy that onto the view's surface. The baseline is the same picture shown
// as the view once did: a new zero-filled buffer of 32-bit pixels per
// picture, wrapped in an image, painted scaled with smoothing on every paint
// (Qt's raster engine sharing the smoothing with its worker threads). Each
// picture is shown N times; the figures are the median per picture, then the
// median and the slowest picture, by stored format.

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "bench_timing.h"
#include "picture_image.h"
#include "report.h"
#include "skin/skin_loader.h"
#include "window/picture_fit.h"

namespace {

constexpr int kViewWidth = 532;
constexpr int kViewHeight = 320;
constexpr double kTargetMs = 5.0;

struct Steps {
    double convert = 0, scale = 0, paint = 0;
    double total() const { return convert + scale + paint; }
};

// The view's steps; image is the view's image, kept from picture to picture.
Steps showPicture(const skin::Bitmap& picture, QImage& image, QImage& view) {
    Steps s;
    QImage scaled;
    s.convert = bench::secondsOf([&] { zorm::ConvertPicture(picture, image); });
    const window::PictureRect r = window::FitPicture(image.width(), image.height(), view.width(), view.height());
    s.scale = bench::secondsOf([&] { scaled = zorm::Redrawn(image, QSize(r.width, r.height), true); });
    s.paint = bench::secondsOf([&] {
        QPainter painter(&view);
        painter.drawImage(QPoint(r.left, r.top), scaled);
    });
    return s;
}

using Pixels = std::vector<uint32_t>;
void releasePixels(void* pixels) { delete static_cast<Pixels*>(pixels); }

// The earlier way, for comparison.
double showPictureAsBefore(const skin::Bitmap& picture, QImage& view) {
    return bench::secondsOf([&] {
        auto* pixels = new Pixels(picture.toRgb32());
        const QImage image(reinterpret_cast<uchar*>(pixels->data()), picture.width(), picture.height(),
                           qsizetype{picture.width()} * 4, QImage::Format_RGB32, releasePixels, pixels);
        const window::PictureRect r = window::FitPicture(image.width(), image.height(), view.width(), view.height());
        QPainter painter(&view);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRect(r.left, r.top, r.width, r.height), image);
    });
}

std::string formatName(const skin::Bitmap& b) { return std::to_string(b.bitsPerPixel()) + " bits"; }

std::string ms(double seconds) { return bench::format("%.2f ms", seconds * 1e3); }

}  // namespace

int main(int argc, char** argv) {
    std::string skinPath;
    int repetitions = 7;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string name = argv[i];
        if (name == "--skin") skinPath = argv[i + 1];
        else if (name == "--repetitions") repetitions = std::atoi(argv[i + 1]);
    }
    if (skinPath.empty() || repetitions < 1) {
        std::fprintf(stderr, "usage: show-bench --skin FILE [--repetitions N]\n");
        return 2;
    }
    // The raster engine's worker threads (the baseline's) belong to the application.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    skin::SkinDocument doc;
    if (skin::LoadSkin(doc, skinPath) != skin::LoadResult::Loaded) {
        std::fprintf(stderr, "show-bench: cannot load %s\n", skinPath.c_str());
        return 1;
    }

    // The view's surface: the window's backing store is 32-bit.
    QImage view(kViewWidth, kViewHeight, QImage::Format_RGB32);
    view.fill(Qt::lightGray);
    QImage image;

    struct Figures {
        std::vector<double> total, convert, scale, paint, before;  // per picture: the median of its runs
    };
    std::map<std::string, Figures> byFormat;
    for (const skin::PictureEntry& e : doc.entries()) {
        if (e.picture.width() != 800 || e.picture.height() != 480) continue;
        std::vector<double> total, convert, scale, paint, before;
        showPicture(e.picture, image, view);  // untimed: warms caches
        showPictureAsBefore(e.picture, view);
        for (int r = 0; r < repetitions; ++r) {
            const Steps s = showPicture(e.picture, image, view);
            convert.push_back(s.convert);
            scale.push_back(s.scale);
            paint.push_back(s.paint);
            total.push_back(s.total());
            before.push_back(showPictureAsBefore(e.picture, view));
        }
        Figures& f = byFormat[formatName(e.picture)];
        f.total.push_back(bench::median(total));
        f.convert.push_back(bench::median(convert));
        f.scale.push_back(bench::median(scale));
        f.paint.push_back(bench::median(paint));
        f.before.push_back(bench::median(before));
    }
    if (byFormat.empty()) {
        std::fprintf(stderr, "show-bench: the skin holds no 800 x 480 picture\n");
        return 1;
    }

    std::printf(
        "Showing 800 x 480 pictures in the %d x %d view: median per picture of %d runs, "
        "then the median and the slowest picture\n\n",
        kViewWidth, kViewHeight, repetitions);
    bench::printHeader();
    for (const auto& [format, f] : byFormat) {
        const double total = bench::median(f.total);
        const double slowest = bench::slowest(f.total);
        const double before = bench::median(f.before);
        bench::printRow({"show 800x480 picture, " + format + bench::format(" (%.0f pictures)", double(f.total.size())),
                         ms(total) + " (slowest " + ms(slowest) + "): convert " + ms(bench::median(f.convert)) +
                             " + smooth " + ms(bench::median(f.scale)) + " + copy " + ms(bench::median(f.paint)),
                         "as before: " + ms(before) + " (slowest " + ms(bench::slowest(f.before)) + ")",
                         bench::format("%.2f", total / before), bench::format("<= %.0f ms", kTargetMs),
                         slowest <= kTargetMs / 1e3});
    }
    return 0;
}
