// File > Compare with... in the Qt window: the menu item, the overview in
// compare mode (title, marks, the count line, End comparison), a picture's
// side-by-side window, and the import dialog's thumbnails and side-by-side
// window, through the scripted dialogs.
#include <QAction>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include "import_dialog.h"
#include "overview_window.h"
#include "picture_grid_model.h"
#include "side_by_side_window.h"
#include "skin/diff_picture.h"
#include "thumbnail_image.h"
#include "window/side_by_side.h"
#include "window_fixture.h"

using zorm::PictureGridModel;

namespace {
QAction* action(const TForm1& form, const char* name) { return form.findChild<QAction*>(QString::fromLatin1(name)); }

// The open skin: four 24-bit pictures of 4 x 4; the other: the same but Img-2
// (other pixels), and an Img-5 of its own.
QString writeOther(WindowFixture& w) {
    testsupport::SkinBuilder other;
    // Against the seeds 1, 2, 3, 4 of openSkin, only the second picture has other pixels and the
    // fifth has no counterpart, which gives the "5 pictures, 2 differ" expected below.
    for (const int seed : {1, 9, 3, 4, 5})
        other.addPicture({.width = 4, .height = 4, .seed = static_cast<unsigned char>(seed)});
    return w.writeFile("day.gcf", other.build().bytes);
}
testsupport::BuiltSkin openSkin() {
    testsupport::SkinBuilder builder;
    for (const int seed : {1, 2, 3, 4})
        builder.addPicture({.width = 4, .height = 4, .seed = static_cast<unsigned char>(seed)});
    return builder.build();
}

// Reads the model the grid shows, so an active filter narrows the result; the names come in row
// order.
QStringList differing(OverviewWindow* overview) {
    QStringList names;
    const QAbstractItemModel* shown = overview->grid()->model();
    for (int row = 0; row < shown->rowCount(); ++row)
        if (shown->index(row, 0).data(PictureGridModel::DiffersRole).toBool())
            names << shown->index(row, 0).data(PictureGridModel::NameRole).toString();
    return names;
}

QLabel* countLabel(OverviewWindow* overview) { return overview->findChild<QLabel*>("CountLabel"); }
}  // namespace

class CompareViewTest : public QObject {
    Q_OBJECT
private slots:
    void itemSitsLastBelowTheSeparatorAndFollowsTheFileMenuRule();
    void overviewComparesAndEndsComparison();
    void aThumbnailOpensTheSideBySideWindow();
    void importDialogShowsThumbnailsAndTheRowSideBySide();
};

void CompareViewTest::itemSitsLastBelowTheSeparatorAndFollowsTheFileMenuRule() {
    WindowFixture w;
    QCOMPARE(action(w.form, "CompareWith1")->text(), QString("&Compare with..."));
    // Among the additions, above the mod packs' items and the separator before Exit.
    const QList<QAction*> file = w.form.findChild<QMenu*>("File1")->actions();
    // Positions are counted from the end: this item at -5, two entries after it, the separator at
    // -2 and the last entry at -1. An entry added below this item shifts the index.
    QCOMPARE(file[file.size() - 5], action(w.form, "CompareWith1"));
    QVERIFY(file[file.size() - 2]->isSeparator());
    // File1Click applies the enabling rule, so it has to run again after the skin is opened before
    // the item's state is checked a second time.
    w.form.File1Click();
    QVERIFY(!action(w.form, "CompareWith1")->isEnabled());
    w.open(openSkin());
    w.form.File1Click();
    QVERIFY(action(w.form, "CompareWith1")->isEnabled());
}

void CompareViewTest::overviewComparesAndEndsComparison() {
    WindowFixture w;
    w.open(openSkin());
    // The answer is queued before the action is triggered, because the scripted file dialog is
    // answered while the action runs.
    w.ui.fileAnswers.push_back(zorm::PathOf(writeOther(w)));
    action(w.form, "CompareWith1")->trigger();
    auto* overview = w.form.findChild<OverviewWindow*>();
    QVERIFY(overview);
    QVERIFY(QTest::qWaitForWindowExposed(overview));
    QCOMPARE(overview->windowTitle(), QString("Overview: compared with day.gcf"));
    QCOMPARE(countLabel(overview)->text(), QString("5 pictures, 2 differ"));
    QCOMPARE(differing(overview), QStringList({"Img-2", "Img-5"}));
    // Row 1 is the second picture; its caption has the name, the size and, while comparing, the
    // kind of difference on separate lines.
    QCOMPARE(overview->grid()->model()->index(1, 0).data(Qt::DisplayRole).toString(), QString("Img-2\n4 x 4\npixels"));
    QVERIFY(overview->endComparisonButton()->isVisible());
    QCOMPARE(overview->filterBox()->placeholderText(), QString("differs, pixels, Img-12, 800 x 480"));
    // A differing thumbnail's frame is the changed pixels' colour.
    const QImage marked = overview->grid()->model()->index(1, 0).data(Qt::DecorationRole).value<QPixmap>().toImage();
    QCOMPARE(marked.pixelColor(0, 0), QColor(0xff, 0x00, 0xff));

    overview->filterBox()->setText("differs");
    QCOMPARE(overview->grid()->model()->rowCount(), 2);
    // The filter leaves 2 rows of the 5 compared, while the count of differing pictures still
    // covers the whole comparison.
    QCOMPARE(countLabel(overview)->text(), QString("2 of 5 pictures, 2 differ"));

    QTest::mouseClick(overview->endComparisonButton(), Qt::LeftButton);
    QCOMPARE(overview->windowTitle(), QString("Overview"));
    QVERIFY(!overview->endComparisonButton()->isVisible());
    // The comparison ends with "differs" still in the filter box, so the box is cleared before the
    // full count is checked. That count falls from 5 to 4 because Img-5 exists only in the other
    // skin.
    overview->filterBox()->clear();
    QCOMPARE(countLabel(overview)->text(), QString("4 pictures"));
    QVERIFY(differing(overview).isEmpty());
    QCOMPARE(FailuresOf(w.ui).size(), size_t{0});
}

void CompareViewTest::aThumbnailOpensTheSideBySideWindow() {
    WindowFixture w;
    w.open(openSkin());
    w.ui.fileAnswers.push_back(zorm::PathOf(writeOther(w)));
    action(w.form, "CompareWith1")->trigger();
    auto* overview = w.form.findChild<OverviewWindow*>();
    QVERIFY(overview && QTest::qWaitForWindowExposed(overview));
    // Kept to show at the end that clicking a thumbnail in compare mode leaves the main list's row
    // alone.
    const int rowBefore = w.list()->currentRow();
    QListView* grid = overview->grid();
    const QModelIndex second = grid->model()->index(1, 0);
    // visualRect gives viewport coordinates, so the click goes to the viewport and not to the list
    // view itself.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(second).center());

    auto* shown = overview->findChild<SideBySideWindow*>();
    QVERIFY(shown);
    QVERIFY(QTest::qWaitForWindowExposed(shown));
    QCOMPARE(shown->windowTitle(), QString("Img-2: pixels"));
    QCOMPARE(shown->panelsLabel()->text(), QString("A: night.gcf | B: day.gcf | changed pixels"));
    QVERIFY(shown->descriptionLabel()->text().startsWith("pixels: "));
    // A | B | changes, each 4 pixels wide, enlarged by whole pixels.
    const int zoom = window::SideBySideZoom(3 * 4 + 2 * skin::kDiffPanelGap, 4);
    QCOMPARE(shown->image().size(), QSize((3 * 4 + 2 * skin::kDiffPanelGap) * zoom, 4 * zoom));
    int marked = 0;
    // The third panel starts after two panels and two gaps, at 8 + 2 gaps before zooming.
    // Multiplying by zoom reads the top left pixel of each enlarged block, so 16 samples cover the
    // 4 x 4 picture.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            if (shown->image().pixel((8 + 2 * skin::kDiffPanelGap + x) * zoom, y * zoom) == skin::kChangedPixelColour)
                ++marked;
    QVERIFY(marked > 0);
    // The choice compared; the main window's selection stays.
    QCOMPARE(w.list()->currentRow(), rowBefore);
}

void CompareViewTest::importDialogShowsThumbnailsAndTheRowSideBySide() {
    WindowFixture w;
    testsupport::SkinBuilder builder;
    // The first picture is stored with 16 bits per pixel and its replacement file has 24, which
    // leads to the description of inexact pixels checked at the end.
    builder.addPicture({.width = 40, .height = 24, .bitsPerPixel = 16, .seed = 1})
        .addPicture({.width = 3, .height = 3, .seed = 2});
    w.open(builder.build());
    QDir(w.path("")).mkdir("night");
    // Only Img-1 gets a file, so the second row has a Before picture but no After.
    w.writeFile("night/Img-1.bmp", Bmp24(40, 24, 77));
    w.ui.fileAnswers.clear();
    w.ui.folderAnswers.push_back(zorm::PathOf(w.path("night")));
    // Gathered while the dialog is up, checked once it is gone.
    int columns = 0, madeUnpainted = -1, madeAfterDrawing = -1, madeAgain = -1;
    QStringList headers;
    QImage before, after;
    bool noAfterWithoutFile = false, beforeWithoutFile = false;
    QString sideTitle, sideDescription;
    bool sideImage = false;
    // The script returns a bool, while QVERIFY and QCOMPARE leave a function with a bare return,
    // so the results are carried out in the variables above.
    ScriptImportDialog(w.ui, [&](ImportDialog& dialog) {
        QTableWidget* table = dialog.table();
        columns = table->columnCount();
        headers = {table->horizontalHeaderItem(4)->text(), table->horizontalHeaderItem(5)->text()};
        // Has to be read before the thumbnail calls and before show(), since either can make
        // thumbnails.
        madeUnpainted = dialog.thumbnailsMade();  // nothing is drawn before the dialog paints
        before = dialog.thumbnail(0, false).toImage();
        after = dialog.thumbnail(0, true).toImage();
        noAfterWithoutFile = dialog.thumbnail(1, true).isNull();  // no file for Img-2
        beforeWithoutFile = !dialog.thumbnail(1, false).isNull();
        // Three were made by now: Before and After of row 0 and Before of row 1. The null After of
        // row 1 is not counted.
        madeAfterDrawing = dialog.thumbnailsMade();
        dialog.thumbnail(0, false);
        madeAgain = dialog.thumbnailsMade();  // kept, not drawn again

        dialog.show();
        // Leaving here keeps sideTitle empty, so a dialog that never appears fails the title check
        // after the script.
        if (!QTest::qWaitForWindowExposed(&dialog)) return false;
        const QPoint at = table->visualItemRect(table->item(0, 1)).center();
        // A click and then a double click at the same point in column 1 of the first row; the
        // window looked up next must come from these.
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, at);
        if (auto* shown = dialog.findChild<SideBySideWindow*>()) {
            sideTitle = shown->windowTitle();
            sideDescription = shown->descriptionLabel()->text();
            sideImage = !shown->image().isNull();
        }
        return false;
    });
    action(w.form, "ImportFolder")->trigger();
    QCOMPARE(columns, 6);
    QCOMPARE(headers, QStringList({"Before", "After"}));
    QCOMPARE(madeUnpainted, 0);
    QCOMPARE(before.size(), zorm::SizeOf(window::thumbnail::kImport));
    // The two differ because the file was made with seed 77 and the stored picture with seed 1.
    QVERIFY(before != after);  // the file as stored, not the stored picture
    QVERIFY(noAfterWithoutFile);
    QVERIFY(beforeWithoutFile);
    QCOMPARE(madeAfterDrawing, 3);
    QCOMPARE(madeAgain, 3);
    QCOMPARE(sideTitle, QString("Img-1: Img-1.bmp"));
    QVERIFY2(sideDescription.endsWith("pixels the stored format cannot show exactly"), qPrintable(sideDescription));
    QVERIFY(sideImage);
}

QTEST_MAIN(CompareViewTest)
#include "compare_view_test.moc"
