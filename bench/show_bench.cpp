// show-bench --skin FILE [--repetitions N]
//
// Times what the window does to show a selected picture: convert the stored
// rows to 32-bit pixels (Bitmap::toRgb32), wrap them in a QImage and paint it
// scaled into the 532 x 320 picture view with smooth scaling, as
// PictureView::paintEvent does. Every 800 x 480 picture of the skin is shown
// N times; the figure is the median per picture, by stored format.

#include <QImage>
#include <QPainter>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "bench_timing.h"
#include "report.h"
#include "skin/skin_loader.h"
#include "window/picture_fit.h"

namespace {

constexpr int kViewWidth = 532;
constexpr int kViewHeight = 320;
constexpr double kTargetMs = 5.0;

using Pixels = std::vector<uint32_t>;
void releasePixels(void* pixels) { delete static_cast<Pixels*>(pixels); }

// The view's own steps: pixels into an image that owns them, then the
// scaled paint onto the view's surface.
void showPicture(const skin::Bitmap& picture, QImage& view, double& convertSeconds, double& paintSeconds) {
    QImage image;
    convertSeconds = bench::secondsOf([&] {
        auto* pixels = new Pixels(picture.toRgb32());
        image = QImage(reinterpret_cast<uchar*>(pixels->data()), picture.width(), picture.height(),
                       qsizetype{picture.width()} * 4, QImage::Format_RGB32, releasePixels, pixels);
    });
    paintSeconds = bench::secondsOf([&] {
        const window::PictureRect r = window::FitPicture(image.width(), image.height(), view.width(), view.height());
        QPainter painter(&view);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRect(r.left, r.top, r.width, r.height), image);
    });
}

std::string formatName(const skin::Bitmap& b) {
    return std::to_string(b.bitsPerPixel()) + " bits";
}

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
    skin::SkinDocument doc;
    if (skin::LoadSkin(doc, skinPath) != skin::LoadResult::Loaded) {
        std::fprintf(stderr, "show-bench: cannot load %s\n", skinPath.c_str());
        return 1;
    }

    // The view's surface: the window's backing store is 32-bit.
    QImage view(kViewWidth, kViewHeight, QImage::Format_RGB32);
    view.fill(Qt::lightGray);

    struct Figures {
        std::vector<double> total, convert, paint;  // per picture: the median of its runs
    };
    std::map<std::string, Figures> byFormat;
    for (const skin::PictureEntry& e : doc.entries()) {
        if (e.picture.width() != 800 || e.picture.height() != 480) continue;
        std::vector<double> total, convert, paint;
        double c = 0, p = 0;
        showPicture(e.picture, view, c, p);  // untimed: warms caches
        for (int r = 0; r < repetitions; ++r) {
            showPicture(e.picture, view, c, p);
            convert.push_back(c);
            paint.push_back(p);
            total.push_back(c + p);
        }
        Figures& f = byFormat[formatName(e.picture)];
        f.total.push_back(bench::median(total));
        f.convert.push_back(bench::median(convert));
        f.paint.push_back(bench::median(paint));
    }
    if (byFormat.empty()) {
        std::fprintf(stderr, "show-bench: the skin holds no 800 x 480 picture\n");
        return 1;
    }

    std::printf("Showing 800 x 480 pictures in the %d x %d view: median per picture of %d runs, "
                "then the median and the slowest picture\n\n",
                kViewWidth, kViewHeight, repetitions);
    bench::printHeader();
    for (const auto& [format, f] : byFormat) {
        const double total = bench::median(f.total) * 1e3;
        const double slowest = *std::max_element(f.total.begin(), f.total.end()) * 1e3;
        bench::printRow({"show 800x480 picture, " + format + bench::format(" (%.0f pictures)", double(f.total.size())),
                         bench::format("%.2f ms", total) + bench::format(" (slowest %.2f ms)", slowest),
                         bench::format("toRgb32 %.2f ms", bench::median(f.convert) * 1e3) +
                             bench::format(" + scaled paint %.2f ms", bench::median(f.paint) * 1e3),
                         "-", bench::format("<= %.0f ms", kTargetMs), slowest <= kTargetMs});
    }
    return 0;
}
