// View > Overview: every listed picture as a labelled thumbnail, selection in
// both directions, the filter box, the marks of replaced pictures, empty
// frames, and thumbnails made on demand.
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenuBar>
#include <QTest>

#include "overview_window.h"
#include "picture_grid_model.h"
#include "window_fixture.h"

using zorm::PictureGridModel;

namespace {
// Gives each picture its own seed, so neighbouring pictures differ in content as well as in name.
// The seed is an unsigned char and wraps after 255: in the skin of 4096 pictures, entries 256
// apart share one.
testsupport::BuiltSkin SkinOfSizes(const std::vector<QSize>& sizes) {
    testsupport::SkinBuilder builder;
    unsigned char seed = 1;
    for (const QSize& size : sizes)
        builder.addPicture({.width = size.width(), .height = size.height(), .seed = seed++});
    return builder.build();
}

// Goes through the menu action, as a user would, and then looks the window up among the children
// of the form. Returns null when the window is not found or does not get onto the screen in time,
// so callers check the result before using it.
OverviewWindow* openOverview(WindowFixture& w) {
    w.form.findChild<QAction*>("Overview1")->trigger();
    auto* overview = w.form.findChild<OverviewWindow*>();
    if (overview && !QTest::qWaitForWindowExposed(overview)) return nullptr;
    return overview;
}

// The row counts what the grid shows after filtering, not the pictures of the skin. With "Img-6"
// typed into the filter box, row 0 here is picture 5.
QModelIndex shownItem(OverviewWindow* overview, int row) { return overview->grid()->model()->index(row, 0); }

QStringList shownNames(OverviewWindow* overview) {
    QStringList names;
    const QAbstractItemModel* shown = overview->grid()->model();
    for (int row = 0; row < shown->rowCount(); ++row)
        names << shown->index(row, 0).data(PictureGridModel::NameRole).toString();
    return names;
}

// Unlike shownItem, this asks the unfiltered model, so the row is the picture's index whatever the
// filter box holds. Asking for the decoration can itself make the thumbnail, which matters where
// thumbnailsMade is counted.
QImage thumbnailOf(OverviewWindow* overview, int pictureRow) {
    return overview->model().index(pictureRow, 0).data(Qt::DecorationRole).value<QPixmap>().toImage();
}

// visualRect is in viewport coordinates, so the click has to go to the viewport and not to the
// list view around it.
void clickThumbnail(OverviewWindow* overview, int shownRow) {
    QListView* grid = overview->grid();
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(shownItem(overview, shownRow)).center());
}
}  // namespace

// Qt Test runs each private slot as a test, except that filter_data only supplies the rows for
// filter. The tests share no state: each one, and each row of filter, builds its own
// WindowFixture.
class OverviewTest : public QObject {
    Q_OBJECT
private slots:
    void opensFromTheViewMenuWithEveryPicture();
    void followsASkinOpenedAfterwards();
    void escapeClosesIt();
    void clickingAThumbnailSelectsThePicture();
    void filter_data();
    void filter();
    void replacedPicturesAreMarkedAndDrawnAgain();
    void replacementThatNoLongerMatchesLeavesTheFilteredGrid();
    void entryWithoutAPictureShowsAnEmptyFrame();
    void thumbnailsAreMadeOnDemandAndKept();
};

void OverviewTest::opensFromTheViewMenuWithEveryPicture() {
    WindowFixture w;
    w.open(SkinOfPictures(3));
    // A View menu between Edit and Help.
    const QList<QAction*> bar = w.form.menuBar()->actions();
    QCOMPARE(bar.size(), 4);
    QCOMPARE(bar[2]->text(), QString("&View"));
    QAction* item = w.form.findChild<QAction*>("Overview1");
    // Comparing whole lists also proves that the View menu holds nothing but this item.
    QCOMPARE(bar[2]->menu()->actions(), QList<QAction*>{item});
    // The key is shown beside the caption and is the window's shortcut.
    QCOMPARE(item->text(), QString("&Overview\tCtrl+T"));
    QVERIFY(item->shortcut().isEmpty());

    w.form.show();
    // The key press is handled as a shortcut only while the window is active, so the test waits
    // for activation and not merely for the window to appear.
    QVERIFY(QTest::qWaitForWindowActive(&w.form));
    QTest::keySequence(&w.form, QKeySequence("Ctrl+T"));
    auto* overview = w.form.findChild<OverviewWindow*>();
    QVERIFY(overview);
    QVERIFY(QTest::qWaitForWindowExposed(overview));
    QVERIFY(overview->isWindow());
    QCOMPARE(shownNames(overview), QStringList({"Img-1", "Img-2", "Img-3"}));
    // The fixture's pictures grow with their index: picture i is i + 2 wide and i + 3 high, so
    // index 2 is 4 x 5. The other sizes expected in these tests follow from the same rule.
    QCOMPARE(shownItem(overview, 2).data(Qt::DisplayRole).toString(), QString("Img-3\n4 x 5"));
    QCOMPARE(overview->findChild<QLabel*>("CountLabel")->text(), QString("3 pictures"));
    // The picture Open selected is marked.
    QCOMPARE(overview->grid()->currentIndex().row(), 0);
    // A second Ctrl+T shows the same window.
    QTest::keySequence(&w.form, QKeySequence("Ctrl+T"));
    QCOMPARE(w.form.findChildren<OverviewWindow*>().size(), 1);
    QVERIFY(FailuresOf(w.ui).empty());
}

void OverviewTest::followsASkinOpenedAfterwards() {
    WindowFixture w;
    OverviewWindow* overview = openOverview(w);
    QVERIFY(overview);
    // The overview must also open with no skin loaded. It stays open while the skin is loaded
    // below, so the rows checked afterwards come from the model following the document, not from a
    // fresh window.
    QCOMPARE(overview->grid()->model()->rowCount(), 0);
    QCOMPARE(overview->findChild<QLabel*>("CountLabel")->text(), QString("0 pictures"));
    w.open(SkinOfPictures(2));
    QCOMPARE(shownNames(overview), QStringList({"Img-1", "Img-2"}));
    QCOMPARE(overview->grid()->currentIndex().row(), 0);
}

void OverviewTest::escapeClosesIt() {
    WindowFixture w;
    w.open(SkinOfPictures(2));
    OverviewWindow* overview = openOverview(w);
    QVERIFY(overview);
    overview->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(overview));
    // From the grid and from the filter box alike.
    QTest::keyClick(overview->grid(), Qt::Key_Escape);
    // Retries while events are processed, so the test does not depend on the window being hidden
    // within the key press itself.
    QTRY_VERIFY(!overview->isVisible());
    // The window is looked up again instead of reusing the old pointer, so the test does not rely
    // on the closed window being the one that comes back.
    overview = openOverview(w);
    overview->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(overview));
    overview->filterBox()->setFocus();
    QTest::keyClick(overview->filterBox(), Qt::Key_Escape);
    QTRY_VERIFY(!overview->isVisible());
}

void OverviewTest::clickingAThumbnailSelectsThePicture() {
    WindowFixture w;
    w.open(SkinOfPictures(6));
    OverviewWindow* overview = openOverview(w);
    QVERIFY(overview);
    // With no filter, grid row and picture index are the same. Row 3 is Img-4, of size 5 x 6, and
    // the list, the label and the picture view must all agree on it.
    clickThumbnail(overview, 3);
    QCOMPARE(w.form.manager().selectedPicture(), 3);
    QCOMPARE(w.list()->selectedItems().front()->text(), QString("Img-4"));
    QCOMPARE(w.text("Label6"), QString("5 x 6"));
    QCOMPARE(w.view()->image().size(), QSize(5, 6));

    // Through the filter: the one thumbnail kept is Img-6.
    overview->filterBox()->setText("Img-6");
    QCOMPARE(shownNames(overview), QStringList({"Img-6"}));
    clickThumbnail(overview, 0);
    // Row 0 of the filtered grid must be translated back to picture 5. Passing the grid row
    // straight on would select Img-1, 2 x 3, instead of Img-6, 7 x 8.
    QCOMPARE(w.form.manager().selectedPicture(), 5);
    QCOMPARE(w.text("Label6"), QString("7 x 8"));

    // A selection in the main list marks its thumbnail.
    overview->filterBox()->clear();
    // The filter was cleared first, so that row 1 of the grid is picture 1 again and the next
    // check can compare the two directly.
    w.select(1);
    QCOMPARE(overview->grid()->currentIndex().row(), 1);
    QVERIFY(FailuresOf(w.ui).empty());
}

void OverviewTest::filter_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("kept");
    // The kept names are compared in order, so the grid must keep the order of the skin: Img-10
    // comes after Img-9, not after Img-1 as sorting by text would put it.
    QTest::newRow("nothing typed") << ""
                                   << QStringList{"Img-1", "Img-2", "Img-3",  "Img-4",  "Img-5",  "Img-6", "Img-7",
                                                  "Img-8", "Img-9", "Img-10", "Img-11", "Img-12", "Img-13"};
    QTest::newRow("a whole name") << "Img-12" << QStringList{"Img-12"};
    // Blanks around the text and the case of letters do not count. A complete name keeps that
    // picture alone, although "img-1" is also the beginning of Img-10 to Img-13.
    QTest::newRow("a whole name, other case, blanks") << "  img-1 " << QStringList{"Img-1"};
    QTest::newRow("a size") << "800 x 480" << QStringList{"Img-1"};
    // Img-13 is the trap here: its size without blanks is 148x480, which contains 48x48. A plain
    // text search would keep it, so width and height have to match as whole numbers.
    QTest::newRow("a size without blanks") << "48x48" << QStringList{"Img-2", "Img-12"};
    QTest::newRow("a size with a capital X") << "48 X 48" << QStringList{"Img-2", "Img-12"};
    // Both 48x48 and 148x480 contain this text, yet nothing is kept: once a width and a height are
    // typed, 4 is not accepted for 48 or 480.
    QTest::newRow("a size is not a part of another") << "48x4" << QStringList{};
    QTest::newRow("part of a size") << "480" << QStringList{"Img-1", "Img-13"};
    // Not a complete name, so it is looked for inside the names, in contrast to "img-1" above,
    // which keeps one picture.
    QTest::newRow("part of a name") << "g-1" << QStringList{"Img-1", "Img-10", "Img-11", "Img-12", "Img-13"};
    QTest::newRow("nothing matches") << "night" << QStringList{};
}

void OverviewTest::filter() {
    QFETCH(QString, typed);
    QFETCH(QStringList, kept);
    WindowFixture w;
    // Img-1 800 x 480, Img-2 and Img-12 48 x 48, Img-13 148 x 480, the rest 3 x 3.
    std::vector<QSize> sizes(13, QSize(3, 3));
    sizes[0] = {800, 480};
    sizes[1] = sizes[11] = {48, 48};
    sizes[12] = {148, 480};
    w.open(SkinOfSizes(sizes));
    OverviewWindow* overview = openOverview(w);
    QVERIFY(overview);
    // Typing goes key by key, so the filter also passes through every unfinished text, such as
    // "48x4" on the way to "48x48". The result must depend on the final text only. For the empty
    // row no key is pressed.
    QTest::keyClicks(overview->filterBox(), typed);
    QCOMPARE(shownNames(overview), kept);
    // The short form is used when nothing is filtered out. Otherwise both numbers appear, even for
    // an empty grid: "0 of 13 pictures".
    const QString count = kept.size() == 13 ? QString("13 pictures") : QString("%1 of 13 pictures").arg(kept.size());
    QCOMPARE(overview->findChild<QLabel*>("CountLabel")->text(), count);
}

void OverviewTest::replacedPicturesAreMarkedAndDrawnAgain() {
    WindowFixture w;
    w.open(SkinOfPictures(3));
    OverviewWindow* overview = openOverview(w);
    QVERIFY(overview);
    // Both images are taken before the replacement: one to show that the picture's own thumbnail
    // changes, the other as the reference for an unmarked frame.
    const QImage before = thumbnailOf(overview, 1);
    const QImage untouched = thumbnailOf(overview, 2);
    w.select(1);
    // The answer for the file dialog has to be queued before Button2Click, which asks for the file
    // while it runs.
    w.ui.fileAnswers.push_back(zorm::PathOf(w.writeFile("new.bmp", Bmp24(40, 20, 77))));
    w.form.Button2Click();
    QVERIFY(FailuresOf(w.ui).empty());

    const QModelIndex replaced = overview->model().index(1, 0);
    QVERIFY(replaced.data(PictureGridModel::ReplacedRole).toBool());
    QCOMPARE(replaced.data(Qt::DisplayRole).toString(), QString("Img-2 *\n40 x 20"));
    QVERIFY(replaced.data(Qt::ToolTipRole).toString().endsWith(", replaced"));
    const QImage after = thumbnailOf(overview, 1);
    QVERIFY(after != before);
    // The mark: a frame in another colour than that of the others.
    QVERIFY(after.pixel(0, 0) != untouched.pixel(0, 0));
    // Both frames had the same colour before, so the difference found above comes from the
    // replacement and not from the pictures.
    QCOMPARE(before.pixel(0, 0), untouched.pixel(0, 0));
    // The new picture is inside, at its own size, centred: the thumbnail's
    // middle is the picture's middle.
    const std::vector<uint32_t> pixels = w.form.manager().document().entries()[1].picture.toRgb32();
    // The middle of a 40 x 20 picture is column 20 of row 10, index 10 * 40 + 20 = 420. Setting
    // the top byte on both sides leaves only the colour to be compared.
    QCOMPARE(after.pixel(after.width() / 2, after.height() / 2) | 0xFF000000u, pixels[10 * 40 + 20] | 0xFF000000u);

    for (int row : {0, 2}) QVERIFY(!overview->model().index(row, 0).data(PictureGridModel::ReplacedRole).toBool());
    QCOMPARE(overview->model().index(2, 0).data(Qt::DisplayRole).toString(), QString("Img-3\n4 x 5"));
}

void OverviewTest::replacementThatNoLongerMatchesLeavesTheFilteredGrid() {
    WindowFixture w;
    w.open(SkinOfSizes({{48, 48}, {48, 48}, {10, 10}}));
    OverviewWindow* overview = openOverview(w);
    QVERIFY(overview);
    overview->filterBox()->setText("48x48");
    // The filter drops only the third picture, so row 1 of the grid is still picture 1.
    clickThumbnail(overview, 1);
    QCOMPARE(w.form.manager().selectedPicture(), 1);
    w.ui.fileAnswers.push_back(zorm::PathOf(w.writeFile("new.bmp", Bmp24(30, 20))));
    w.form.Button2Click();
    // The filter text was not touched. The new size of 30 x 20 alone must make the grid test Img-2
    // again and drop it.
    QCOMPARE(shownNames(overview), QStringList({"Img-1"}));
    QCOMPARE(overview->findChild<QLabel*>("CountLabel")->text(), QString("1 of 3 pictures"));
    // Img-1 is not marked in its place: the main window still shows Img-2.
    QVERIFY(!overview->grid()->selectionModel()->hasSelection());
    QCOMPARE(w.form.manager().selectedPicture(), 1);
    overview->filterBox()->setText("30 x 20");
    QCOMPARE(shownNames(overview), QStringList({"Img-2"}));
    // Img-2 is still selected in the main window, so its thumbnail is marked as soon as a filter
    // shows it again, now at row 0.
    QCOMPARE(overview->grid()->currentIndex().row(), 0);
}

void OverviewTest::entryWithoutAPictureShowsAnEmptyFrame() {
    WindowFixture w;
    testsupport::SkinBuilder builder;
    builder.addPicture({.width = 30, .height = 30});
    std::vector<unsigned char> notBmp = Bmp24(30, 30);
    // A BMP starts with the letters BM. With the first one overwritten the data cannot be decoded,
    // while the record still states 30 x 30.
    notBmp[0] = 'X';
    builder.addEntry(builder.addRecord({.bmp = notBmp, .width = 30, .height = 30}));
    w.open(builder.build());
    QCOMPARE(int(FailuresOf(w.ui).size()), 1);  // the load stopped at Img-2
    OverviewWindow* overview = openOverview(w);
    QVERIFY(overview);
    // An entry that failed to decode keeps its row, so grid rows and picture indexes stay in step.
    QCOMPARE(shownNames(overview), QStringList({"Img-1", "Img-2"}));
    QVERIFY(overview->model().index(0, 0).data(PictureGridModel::DecodedRole).toBool());
    QVERIFY(!overview->model().index(1, 0).data(PictureGridModel::DecodedRole).toBool());
    const QImage full = thumbnailOf(overview, 0);
    const QImage empty = thumbnailOf(overview, 1);
    QCOMPARE(empty.pixel(0, 0), full.pixel(0, 0));  // the same frame
    const QRgb white = qRgb(255, 255, 255);
    QCOMPARE(empty.pixel(empty.width() / 2, empty.height() / 2), white);
    // Guards the check before it: a white middle means an empty frame only if a decoded picture
    // does not give white there too.
    QVERIFY(full.pixel(full.width() / 2, full.height() / 2) != white);
}

void OverviewTest::thumbnailsAreMadeOnDemandAndKept() {
    WindowFixture w;
    w.open(SkinOfSizes(std::vector<QSize>(4096, QSize(48, 32))));
    QCOMPARE(w.list()->count(), 4096);
    OverviewWindow* overview = openOverview(w);
    QVERIFY(overview);
    QCOMPARE(overview->grid()->model()->rowCount(), 4096);
    // Lets pending paint events run, since painting is what asks the model for thumbnails. The
    // count is read only afterwards.
    QCoreApplication::processEvents();
    // Only what is on the screen was drawn.
    const int shown = overview->model().thumbnailsMade();
    QVERIFY2(shown > 0 && shown < 200, qPrintable(QString::number(shown)));
    // Painting again or asking again draws nothing new.
    overview->grid()->viewport()->repaint();
    // Picture 0 is at the top of the grid and already drawn, so the model must answer from what it
    // kept. Only the counter is of interest, not the image.
    thumbnailOf(overview, 0);
    QCOMPARE(overview->model().thumbnailsMade(), shown);
    // Scrolling to the end draws the thumbnails that come into view, not those between.
    overview->grid()->scrollToBottom();
    overview->grid()->viewport()->repaint();
    const int scrolled = overview->model().thumbnailsMade();
    // Allows for about one more screenful plus some slack. If 40 were drawn at first, up to 129
    // may exist now, whereas drawing everything passed on the way would give 4096.
    QVERIFY2(scrolled > shown && scrolled < 2 * shown + 50, qPrintable(QString::number(scrolled)));
    QVERIFY(FailuresOf(w.ui).empty());
}

// Defines main with an application object, so the file builds into a test program of its own. The
// moc output is included below because the Q_OBJECT class is defined in this source file and not
// in a header.
QTEST_MAIN(OverviewTest)
#include "overview_test.moc"
