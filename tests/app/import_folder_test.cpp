// File > Import Folder..., File > Export All as PNG... and the PNG type of
// "Download this Picture", driven through the scripted dialogs.

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include "import_dialog.h"
#include "overview_window.h"
#include "picture_grid_model.h"
#include "skin/import_plan.h"
#include "skin/rgba_picture.h"
#include "skin_png/png_codec.h"
#include "window/import_review.h"
#include "window_fixture.h"

namespace {

// Runs folder import, PNG export and PNG download from the main window's commands and checks the
// dialogs, the document and the files that result. A test queues its answers in w.ui and, for an
// import, hands ScriptImportDialog a callback that plays the user; both must be in place before
// the command is called, because the dialogs come up during that call. The callback's return value
// chooses between applying the plan (true) and cancelling it (false). The last test leaves the
// window out and builds an ImportDialog on a plan made by hand.
QAction* action(const TForm1& form, const char* name) { return form.findChild<QAction*>(QString::fromLatin1(name)); }
QTableWidget* table(ImportDialog& dialog) { return dialog.findChild<QTableWidget*>(QStringLiteral("PlanTable")); }

// Picture, file, action and warnings of every row, as the table shows them.
QStringList rowsShown(ImportDialog& dialog) {
    QStringList rows;
    QTableWidget* t = table(dialog);
    for (int r = 0; r < t->rowCount(); ++r) {
        QStringList cells;
        // The plan's own columns; the thumbnails' follow them.
        for (int c = 0; c < 4; ++c) cells << t->item(r, c)->text();
        // An empty cell keeps its separators: a row without warnings ends in " | ", and one
        // without a file reads "Img-3 |  | no file | ".
        rows << cells.join(QStringLiteral(" | "));
    }
    return rows;
}

}  // namespace

class ImportFolderTest : public QObject {
    Q_OBJECT
private slots:
    void itemsSitBelowASeparatorAndFollowTheFileMenuRule();
    void applyReplacesTheCheckedRowsAndRefreshesThePanel();
    void theFormatCheckBoxReplansAndCancelChangesNothing();
    void cancelledFolderDialogShowsNoPlan();
    void aFailingReplanIsShownInTheDialog();
    void exportWritesAPngOfEveryPicture();
    void downloadOffersPngAsASecondType();
    void aFileThatFailsToDecodeWhileItsThumbnailIsDrawnIsShown();
};

void ImportFolderTest::itemsSitBelowASeparatorAndFollowTheFileMenuRule() {
    WindowFixture w;
    // The part after the tab is only what the menu shows in its shortcut column. That the key
    // really works is checked at the end of this test.
    QCOMPARE(action(w.form, "ImportFolder")->text(), QString("&Import Folder...\tCtrl+I"));
    QCOMPARE(action(w.form, "ExportAllPNG")->text(), QString("Ex&port All as PNG..."));
    // Below the separator after the original items, above the one before Exit.
    const QList<QAction*> file = w.form.findChild<QMenu*>("File1")->actions();
    QVERIFY(file[3]->isSeparator());
    QCOMPARE(file[4], action(w.form, "ImportFolder"));
    QCOMPARE(file[5], action(w.form, "ExportAllPNG"));
    QVERIFY(file[file.size() - 2]->isSeparator());

    // No skin has been opened yet, so the rule must leave both items disabled.
    w.form.File1Click();
    QVERIFY(!action(w.form, "ImportFolder")->isEnabled());
    QVERIFY(!action(w.form, "ExportAllPNG")->isEnabled());
    w.open(SkinOfPictures(0), "missing.gcf");  // a recorded skin enables them
    w.form.File1Click();
    QVERIFY(action(w.form, "ImportFolder")->isEnabled());
    QVERIFY(action(w.form, "ExportAllPNG")->isEnabled());

    // Ctrl+I runs the rule first, then opens the folder dialog.
    w.ui.forgetDialogs();
    w.form.show();
    // A shortcut fires only in an active window, so the key must wait for that.
    QVERIFY(QTest::qWaitForWindowActive(&w.form));
    QTest::keySequence(&w.form, QKeySequence("Ctrl+I"));
    QCOMPARE(int(DialogsOf(w.ui).size()), 1);
    QCOMPARE(DialogsOf(w.ui)[0].kind, DialogRequest::Folder);
    // The proposed folder is the skin's path without its extension: missing.gcf gives missing.
    QCOMPARE(DialogsOf(w.ui)[0].initialName, w.path("missing"));
}

void ImportFolderTest::applyReplacesTheCheckedRowsAndRefreshesThePanel() {
    WindowFixture w;
    w.open(SkinOfPictures(3));  // 24 bits: 2 x 3, 3 x 4, 4 x 5
    QDir().mkpath(w.path("night"));
    w.writeFile("night/Img-1.bmp", Bmp24(2, 3, 99));  // new pixels, same size
    w.writeFile("night/Img-2.bmp", Bmp24(7, 7, 98));  // another size
    // This file matches no picture's name. The plan must pass over it, which is why three rows are
    // expected, one for each picture.
    w.writeFile("night/notes.txt", {'x'});
    // The row to be replaced is selected beforehand, so that the panel has an old picture to
    // refresh.
    w.select(0);
    w.ui.forgetDialogs();
    w.ui.folderAnswers.push_back(zorm::PathOf(w.path("night")));
    QStringList shown;
    bool keepFormatOn = false;
    std::vector<bool> marked;  // the rows with a warning are marked
    ScriptImportDialog(w.ui, [&](ImportDialog& dialog) {
        shown = rowsShown(dialog);
        keepFormatOn = dialog.findChild<QCheckBox*>("KeepFormat")->isChecked();
        for (int r = 0; r < table(dialog)->rowCount(); ++r)
            marked.push_back(!table(dialog)->item(r, 3)->icon().isNull());
        // Done after the rows were noted, so shown still holds the plan as first offered. The
        // check box sits in the picture's column, 0.
        table(dialog)->item(1, 0)->setCheckState(Qt::Unchecked);  // the user leaves Img-2 out
        return true;
    });
    // The overview is opened before the import, so it must notice the change itself to show the
    // new picture.
    w.form.Overview1Click();
    auto* overview = w.form.findChild<OverviewWindow*>();
    QVERIFY(overview);
    // Asks the model afresh at each call, so the same lambda gives the thumbnails before and after
    // the import.
    const auto thumbnail = [&](int row) {
        return overview->model().index(row, 0).data(Qt::DecorationRole).value<QPixmap>().toImage();
    };
    const QImage firstBefore = thumbnail(0);
    const QImage secondBefore = thumbnail(1);
    w.form.ImportFolderClick();

    QCOMPARE(ImportDialogsShown(w.ui), 1);
    QCOMPARE(DialogsOf(w.ui)[0].kind, DialogRequest::Folder);
    QCOMPARE(DialogsOf(w.ui)[0].initialName, w.path("night"));
    QVERIFY(keepFormatOn);
    // A different size is a warning and no obstacle: Img-2 is still planned as "replace", and only
    // the user's unchecking keeps it out. A picture without a file gets a row but no warning mark.
    const QStringList expected = {"Img-1 | Img-1.bmp | replace | ",
                                  "Img-2 | Img-2.bmp | replace | size 7 x 7, stored 3 x 4", "Img-3 |  | no file | "};
    QCOMPARE(shown, expected);
    QCOMPARE(marked, std::vector<bool>({false, true, false}));
    QVERIFY(FailuresOf(w.ui).empty());

    const skin::SkinDocument& doc = w.form.manager().document();
    QVERIFY(doc.entry(0).replaced);
    QVERIFY(!doc.entry(1).replaced);
    QCOMPARE(doc.entry(0).picture.toRgb32(), skin::Bitmap::decode(Bmp24(2, 3, 99)).toRgb32());
    QCOMPARE(w.list()->count(), 3);
    // The panel shows the new picture of the selected row.
    QCOMPARE(w.view()->image().pixel(0, 0), doc.entry(0).picture.toRgb32()[0]);
    // Both sides must follow the new record: the label is compared with the length the document
    // holds after the import, less 4.
    QCOMPARE(w.text("Label5"), QString::number(doc.entry(0).recordLength - 4) + " bytes");
    // An imported picture is a replacement like an upload: the overview makes
    // its thumbnail again and ending the run asks first.
    QCOMPARE(overview->model().index(0, 0).data().toString(), QString("Img-1 *\n2 x 3"));
    QVERIFY(thumbnail(0) != firstBefore);
    QCOMPARE(overview->model().index(1, 0).data().toString(), QString("Img-2\n3 x 4"));
    QCOMPARE(thumbnail(1), secondBefore);
    QCOMPARE(w.form.manager().unsavedReplacements(), 1);
}

void ImportFolderTest::theFormatCheckBoxReplansAndCancelChangesNothing() {
    WindowFixture w;
    testsupport::SkinBuilder builder;
    builder.addPicture({.width = 6, .height = 2, .bitsPerPixel = 8, .seed = 3});
    w.open(builder.build());
    QDir().mkpath(w.path("night"));
    skin::RgbaPicture edited = skin::ToRgba(w.form.manager().document().entry(0).picture);
    // One of the 12 pixels gets a colour the stored palette lacks. The other 11 convert exactly,
    // hence "1 pixel not exact" below.
    edited.pixels[0] = 0xFF123456u;
    w.writeFile("night/Img-1.bmp", skin::EncodeRgbaAsBmp(edited));  // 24 bits over 8

    // Cancel has to come first. Applying leaves a 24-bit picture in the document, and a plan made
    // after that would no longer compare the file with 8 stored bits.
    for (const bool apply : {false, true}) {
        w.ui.folderAnswers.push_back(zorm::PathOf(w.path("night")));
        QStringList kept, asIs;
        ScriptImportDialog(w.ui, [&](ImportDialog& dialog) {
            kept = rowsShown(dialog);
            // The replan happens within this call, so the rows can be read again on the next line.
            dialog.findChild<QCheckBox*>("KeepFormat")->setChecked(false);
            asIs = rowsShown(dialog);
            return apply;
        });
        w.form.ImportFolderClick();
        QVERIFY(FailuresOf(w.ui).empty());
        QCOMPARE(kept, QStringList({"Img-1 | Img-1.bmp | replace | format 24 bits, stored 8 bits, 256 colours; "
                                    "converted to the stored format; 1 pixel not exact in the stored format"}));
        // Without conversion the difference in format is still reported, but the two warnings
        // about converting are gone.
        QCOMPARE(asIs, QStringList({"Img-1 | Img-1.bmp | replace | format 24 bits, stored 8 bits, 256 colours"}));
        const skin::PictureEntry& entry = w.form.manager().document().entry(0);
        QCOMPARE(entry.replaced, apply);
        QCOMPARE(entry.picture.bitsPerPixel(), apply ? 24 : 8);  // applied as the file is, once unchecked
    }
}

void ImportFolderTest::cancelledFolderDialogShowsNoPlan() {
    WindowFixture w;
    w.open(SkinOfPictures(1));
    // std::nullopt plays a user who cancels the folder dialog.
    w.ui.folderAnswers.push_back(std::nullopt);
    w.form.ImportFolderClick();
    QCOMPARE(ImportDialogsShown(w.ui), 0);
    QCOMPARE(w.ui.unanswered, 0);
}

void ImportFolderTest::aFailingReplanIsShownInTheDialog() {
    WindowFixture w;
    w.open(SkinOfPictures(1));
    QDir().mkpath(w.path("night"));
    w.writeFile("night/Img-1.bmp", Bmp24(5, 5, 7));
    w.ui.folderAnswers.push_back(zorm::PathOf(w.path("night")));
    QString summary;
    // These start values are the opposite of what is expected or impossible, so the checks below
    // fail if the callback never runs.
    bool applyEnabled = true;
    int rows = -1;
    ScriptImportDialog(w.ui, [&](ImportDialog& dialog) {
        // The first plan was made while the folder existed; only the replan set off by the check
        // box meets the failure.
        QDir(w.path("night")).removeRecursively();  // gone before the user unchecks the box
        dialog.findChild<QCheckBox*>("KeepFormat")->setChecked(false);
        summary = dialog.findChild<QLabel*>("SummaryLabel")->text();
        applyEnabled = dialog.findChild<QDialogButtonBox*>("Buttons")->button(QDialogButtonBox::Apply)->isEnabled();
        rows = table(dialog)->rowCount();
        return false;
    });
    w.form.ImportFolderClick();
    QCOMPARE(summary, "Cannot open file " + w.path("night"));
    QVERIFY(!applyEnabled);
    // The rows of the earlier plan must go as well, so that nothing outdated is left to apply.
    QCOMPARE(rows, 0);
    // The failure is told in the dialog's summary alone, without a box on top of it.
    QVERIFY(FailuresOf(w.ui).empty());
    QVERIFY(!w.form.manager().document().entry(0).replaced);
}

void ImportFolderTest::exportWritesAPngOfEveryPicture() {
    WindowFixture w;
    w.open(SkinOfPictures(2));
    w.ui.forgetBoxes();
    // Unlike the import tests, this one does not create the folder first; the files must land
    // there all the same.
    w.ui.folderAnswers.push_back(zorm::PathOf(w.path("pictures")));
    w.form.ExportAllPNGClick();
    const std::vector<ShownBox> expected = {{.kind = ShownBox::Message,
                                             .text = "2 pictures were exported as PNG to folder: " + w.path("pictures"),
                                             .caption = "Info"}};
    QCOMPARE(BoxesOf(w.ui), expected);
    QCOMPARE(QDir(w.path("pictures")).entryList(QDir::Files, QDir::Name), QStringList({"Img-1.png", "Img-2.png"}));
    for (int i = 0; i < 2; ++i) {
        // Read by QImage, the PNG shows the picture's pixels.
        const QImage png =
            QImage(w.path("pictures") + QString("/Img-%1.png").arg(i + 1)).convertToFormat(QImage::Format_RGB32);
        const skin::Bitmap& picture = w.form.manager().document().entry(size_t(i)).picture;
        QCOMPARE(png.size(), QSize(picture.width(), picture.height()));
        const std::vector<uint32_t> rgb = picture.toRgb32();
        for (int y = 0; y < png.height(); ++y) {
            // toRgb32 gives the rows from the top down without padding. In the second picture, 3
            // pixels wide, the pixel at x = 2, y = 1 has index 1 * 3 + 2 = 5.
            for (int x = 0; x < png.width(); ++x) QCOMPARE(png.pixel(x, y), rgb[size_t(y * png.width() + x)]);
        }
    }
}

void ImportFolderTest::downloadOffersPngAsASecondType() {
    WindowFixture w;
    w.open(SkinOfPictures(2));
    w.select(1);
    w.ui.forgetDialogs();
    // The name is given without an extension, so the chosen type has to supply it: pic becomes
    // pic.png.
    w.ui.fileAnswers.push_back(zorm::PathOf(w.path("pic")));
    w.ui.typeAnswers.push_back("*.png");
    w.form.Button1Click();
    QVERIFY(FailuresOf(w.ui).empty());
    QCOMPARE(int(DialogsOf(w.ui).size()), 1);
    QCOMPARE(DialogsOf(w.ui)[0].filter, QString("*.bmp"));
    QCOMPARE(DialogsOf(w.ui)[0].otherTypes, QStringList({"*.png"}));
    const skin::RgbaPicture png = skinpng::DecodePng(ReadAll(w.path("pic.png")));
    QCOMPARE(png.pixels, w.form.manager().document().entry(1).picture.toRgb32());
    QVERIFY(!QFile::exists(w.path("pic.bmp")));
}

void ImportFolderTest::aFileThatFailsToDecodeWhileItsThumbnailIsDrawnIsShown() {
    // A plan whose file is no picture: the After thumbnail decodes it when drawn.
    skin::ImportPlan plan;
    plan.folder = "/plan";
    skin::ImportRow row;
    row.file = "/plan/Img-1.bmp";
    row.action = skin::ImportAction::Replace;
    // Three bytes that cannot be a bitmap. The plan takes them as they are, so the error first
    // appears when the thumbnail is decoded.
    row.bmp = {'n', 'o', 't'};
    plan.rows.push_back(row);
    // The planner ignores its flag and returns the same plan each time, so the folder /plan need
    // not exist.
    window::ImportReview review("/plan", [plan](bool) { return plan; });
    ScriptedDialogs ui;
    ImportDialog dialog(review, ui);
    const QPixmap drawn = dialog.thumbnail(0, true);
    QVERIFY(!drawn.isNull());  // the empty frame
    // The box may come after thumbnail() has returned; QTRY_COMPARE keeps the event loop running
    // until it is recorded.
    QTRY_COMPARE(int(FailuresOf(ui).size()), 1);
    QCOMPARE(FailuresOf(ui)[0].text, QString("Bitmap image is not valid."));
    // Drawn once: painting again shows the frame and no second box.
    dialog.thumbnail(0, true);
    // Gives a second box time to arrive. Without the wait the count could be checked too early and
    // pass wrongly.
    QTest::qWait(20);
    QCOMPARE(int(FailuresOf(ui).size()), 1);
}

// Windows and pixmaps need an application object, which this macro creates before the tests run.
QTEST_MAIN(ImportFolderTest)
#include "import_folder_test.moc"
