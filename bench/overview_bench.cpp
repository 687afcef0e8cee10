// overview-bench [--repetitions N]
//
// Times View > Overview on a skin of 4096 pictures (64 full-screen
// backgrounds, the rest buttons, icons and masks in the stored formats of
// bench_pictures), on the offscreen platform: opening the grid (model, view,
// first paint), paging down through every picture, paging back over pictures
// already drawn, and filtering by a size. Thumbnails are drawn on demand and
// cached, so opening and every page cost only the thumbnails that come into
// view. The figure of each row is the median of N runs; a page's figure is the
// slowest page of a run.

#include <QApplication>
#include <QListView>
#include <QScrollBar>
#include <cstdio>
#include <cstdlib>

#include "bench_pictures.h"
#include "bench_timing.h"
#include "picture_grid_model.h"
#include "report.h"
#include "skin/byte_stream.h"
#include "skin/skin_builder.h"
#include "skin/skin_format.h"
#include "skin/skin_loader.h"
#include "thumbnail_image.h"
#include "window/overview.h"
#include "window/user_interaction.h"

namespace {

using bench::PictureKind;
constexpr int kPictures = 4096;
constexpr int kBackgrounds = 64;
constexpr double kFirstPaintMs = 100.0;  // no pause a user notices on opening
constexpr double kStepMs = 50.0;         // nor on a step of the scroll

PictureKind kindOf(int i) {
    if (i % (kPictures / kBackgrounds) == 0) return PictureKind::Background24;
    constexpr PictureKind small[] = {PictureKind::Button565, PictureKind::Icon8, PictureKind::Icon8,
                                     PictureKind::Mask1};
    return small[i % 4];
}

// A skin of kPictures records, in memory.
std::vector<unsigned char> largeSkin() {
    std::vector<skin::NewPicture> pictures(kPictures);
    for (int i = 0; i < kPictures; ++i) {
        skin::NewPicture& p = pictures[static_cast<size_t>(i)];
        p.identifier[0] = static_cast<unsigned char>(i);
        p.identifier[1] = static_cast<unsigned char>(i >> 8);
        p.width = bench::pictureSize(kindOf(i)).width;
        p.height = bench::pictureSize(kindOf(i)).height;
        p.bmp = bench::drawPicture(kindOf(i), static_cast<uint32_t>(i));
    }
    return skin::BuildSkin(pictures, 0x00010002, std::vector<skin::ObjectEntry>(8));
}

struct Run {
    double open = 0, slowestPage = 0, slowestCachedPage = 0, filter = 0;
    int pages = 0, made = 0;
};

// The overview's grid as the window sets it up, in a window of its size.
Run runOnce(const skin::SkinDocument& doc) {
    Run run;
    QWidget window;
    window.resize(760, 520);
    auto* grid = new QListView(&window);
    grid->setGeometry(4, 30, 752, 486);
    grid->setViewMode(QListView::IconMode);
    grid->setMovement(QListView::Static);
    grid->setResizeMode(QListView::Adjust);
    grid->setUniformItemSizes(true);
    grid->setWordWrap(true);
    grid->setIconSize(zorm::SizeOf(window::thumbnail::kOverview));
    grid->setGridSize(QSize(112, 112));
    grid->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    window::Overview overview(doc, [](int) {});
    overview.reload();
    // No user: a thumbnail that cannot be drawn ends the run.
    struct Unattended final : window::DecliningInteraction {
        void showFailure(const std::string& text) override {
            std::fprintf(stderr, "overview-bench: %s\n", text.c_str());
            std::exit(1);
        }
    } interaction;
    zorm::PictureGridModel model(doc, overview, interaction);
    run.open = bench::secondsOf([&] {
        grid->setModel(&model);
        window.show();
        QCoreApplication::processEvents();
        grid->viewport()->repaint();
    });
    QScrollBar* bar = grid->verticalScrollBar();
    while (bar->value() < bar->maximum()) {
        run.slowestPage = std::max(run.slowestPage, bench::secondsOf([&] {
                                       bar->setValue(bar->value() + bar->pageStep());
                                       grid->viewport()->repaint();
                                   }));
        ++run.pages;
    }
    run.made = model.thumbnailsMade();
    // Back up over the last pages: their thumbnails are in the cache.
    for (int i = 0; i < 5 && bar->value() > 0; ++i) {
        run.slowestCachedPage = std::max(run.slowestCachedPage, bench::secondsOf([&] {
                                             bar->setValue(bar->value() - bar->pageStep());
                                             grid->viewport()->repaint();
                                         }));
    }
    run.filter = bench::secondsOf([&] {
        model.setQuery(QStringLiteral("800 x 480"));
        grid->viewport()->repaint();
    });
    return run;
}

std::string ms(double seconds) { return bench::format("%.1f ms", seconds * 1000); }

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    int repetitions = 5;
    for (int i = 1; i + 1 < argc; i += 2)
        if (std::string(argv[i]) == "--repetitions") repetitions = std::atoi(argv[i + 1]);
    if (repetitions < 1) {
        std::fprintf(stderr, "usage: overview-bench [--repetitions N]\n");
        return 2;
    }
    skin::SkinDocument doc;
    skin::MemoryStream stream(largeSkin());
    if (skin::LoadSkin(doc, stream) != skin::LoadResult::Loaded || doc.entries().size() != kPictures) {
        std::fprintf(stderr, "overview-bench: the skin did not load\n");
        return 1;
    }
    std::vector<double> open, page, cached, filtered;
    Run last;
    for (int r = 0; r < repetitions; ++r) {
        last = runOnce(doc);
        open.push_back(last.open);
        page.push_back(last.slowestPage);
        cached.push_back(last.slowestCachedPage);
        filtered.push_back(last.filter);
    }
    std::printf("%d pictures, %d pages, %d thumbnails drawn in a run\n\n", kPictures, last.pages, last.made);
    bench::printHeader();
    const auto row = [](const char* what, double seconds, double targetMs) {
        bench::printRow({what, ms(seconds), "-", "-", "<= " + ms(targetMs / 1000), seconds * 1000 <= targetMs});
    };
    row("open the overview (first paint)", bench::median(open), kFirstPaintMs);
    row("page down, slowest page", bench::median(page), kStepMs);
    row("page up over drawn thumbnails, slowest", bench::median(cached), kStepMs);
    row("filter \"800 x 480\"", bench::median(filtered), kFirstPaintMs);
    return 0;
}
