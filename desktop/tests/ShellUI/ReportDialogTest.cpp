/*
 * Drives the report dialog and its result dialog through their controls, drops, keys and the
 * clipboard. The fixture builds the dialog with hooks that write into its own fields, so a test
 * can read what was sent and how often closing was asked for, without an owner or a real file
 * picker. An image can come from the picker, a drop or the clipboard, and each way ends in
 * imagePath(). Other tests cover exceptions thrown in dialog code and the application's calls that
 * open the dialog and replace it with the result. Several tests also save pictures of the dialogs
 * in the build folder.
 */
#include "DesktopApplication.h"
#include "ReportProblemDialog.h"
#include "ReportProblemResultDialog.h"
#include "Log/Levels.h"
#include "TestSupport/LogCapture.h"
#include "TestSupport/TempDir.h"
#include "TestSupport/TestPaths.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QDragLeaveEvent>
#include <QPointer>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QUrl>
#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <fstream>

namespace {

// The folder holds two images and a text file, so drops can mix them. The upper-case extension of
// photo.PNG has to count as an image too.
class ReportDialog : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp() keeps the test body from running, so no test works with a
        // missing dialog.
        ASSERT_FALSE(dir.empty());
        QImage img(40, 30, QImage::Format_RGB32);
        img.fill(Qt::darkGreen);
        ASSERT_TRUE(img.save(QString::fromStdString(dir + "/photo.PNG"), "PNG"));
        ASSERT_TRUE(img.save(QString::fromStdString(dir + "/second.jpg"), "JPG"));
        std::ofstream(dir + "/notes.txt") << "notes";
        ReportProblemDialog::Hooks hooks;
        // The fields are joined with bars so that one comparison checks them together: no contact,
        // the text "It froze", no image and logs off give "|It froze||nologs".
        hooks.send = [this](const std::string& c, const std::string& d, const std::string& i, bool logs) {
            sent = c + "|" + d + "|" + i + "|" + (logs ? "logs" : "nologs");
        };
        // Closing is only counted. The dialog stays alive, so a test can still look at it
        // afterwards.
        hooks.closed = [this] { ++closed; };
        // Answers at once in place of a file picker, which would wait for a user.
        hooks.pickImage = [this] { return QString::fromStdString(dir + "/second.jpg"); };
        hooks.tmpDir = dir;
        dialog = std::make_unique<ReportProblemDialog>(std::move(hooks));
        dialog->show();
    }
    void TearDown() override
    {
        // The dialog goes before the fixture's members do. Its hooks write to sent and closed,
        // which are declared after it and would otherwise be destroyed first.
        dialog.reset();
    }
    // Names are relative to the fixture's folder and keep their order. The data goes straight to
    // onDrop(), with no Qt drop event.
    void drop(const QStringList& names)
    {
        QList<QUrl> urls;
        for (const QString& n : names) urls << QUrl::fromLocalFile(QString::fromStdString(dir) + "/" + n);
        QMimeData data;
        data.setUrls(urls);
        dialog->onDrop(data);
    }
    QString selected() const { return dialog->bind<QLabel>(ReportProblemDialog::SelectedFile)->text(); }
    // The description's top edge shows whether the layout has made room for a preview.
    int descriptionTop() const { return dialog->bind<QPlainTextEdit>(ReportProblemDialog::Description)->y(); }
    void grab(const char* name)
    {
        const std::string out = std::string(TK_BINARY_DIR) + "/desktop/dialogs";
        std::filesystem::create_directories(out);
        EXPECT_TRUE(dialog->grab().save(QString::fromStdString(out + "/" + name)));
    }

    TestSupport::TempDir tmp{"desktop-report"};
    // Copied from tmp, which therefore has to be declared first.
    std::string dir = tmp.path;
    std::unique_ptr<ReportProblemDialog> dialog;
    std::string sent;
    int closed = 0;
};

} // namespace

TEST_F(ReportDialog, OpensWithNoImageLogsAttachedAndNoRemoveButton)
{
    EXPECT_EQ(dialog->windowTitle(), "Tallik Report a problem");
    EXPECT_EQ(selected(), "Selected file: none");
    EXPECT_TRUE(dialog->bind<QCheckBox>(ReportProblemDialog::AttachLogs)->isChecked());
    EXPECT_FALSE(dialog->bind<QPushButton>(ReportProblemDialog::RemoveImage)->isVisible());
    // Each control has its numeric id, written in decimal, as its object name; findChild()
    // searches by that.
    for (int id : {1001, 1002, 1003, 1004, 1005, 1009, 1010, 1011, 1012, 1013, 1014})
        EXPECT_NE(dialog->findChild<QWidget*>(QString::number(id)), nullptr) << id;
    grab("report-open.png");
}

TEST_F(ReportDialog, AnImageShiftsTheDescriptionOnceAndRemovingItShiftsBack)
{
    const int top = descriptionTop();
    dialog->doSelectImage();
    EXPECT_EQ(dialog->imagePath(), dir + "/second.jpg");
    // The shift equals the height of the preview, 76 rows.
    EXPECT_EQ(descriptionTop(), top + 76);
    EXPECT_TRUE(dialog->bind<QPushButton>(ReportProblemDialog::RemoveImage)->isVisible());
    // The text file is skipped, and the new image replaces the selected one.
    drop({"notes.txt", "photo.PNG"});
    EXPECT_EQ(dialog->imagePath(), dir + "/photo.PNG");
    EXPECT_EQ(selected().toStdString(), "Selected file: " + dir + "/photo.PNG");
    EXPECT_EQ(descriptionTop(), top + 76); // not again
    grab("report-image.png");
    // Removing the image has to undo exactly one shift, however many images were selected before.
    dialog->bind<QPushButton>(ReportProblemDialog::RemoveImage)->click();
    EXPECT_EQ(descriptionTop(), top);
    EXPECT_EQ(selected(), "Selected file: none");
    EXPECT_FALSE(dialog->bind<QPushButton>(ReportProblemDialog::RemoveImage)->isVisible());
}

TEST_F(ReportDialog, ADropWithoutAnImageChangesNothing)
{
    drop({"notes.txt"});
    EXPECT_TRUE(dialog->imagePath().empty());
    // The extension at the end of the name decides, ignoring case, and the first match in list
    // order wins: c.JPEG comes before d.png. A file merely called "png" and one ending in
    // ".png.txt" do not match.
    EXPECT_EQ(ReportProblemDialog::firstImage({"/a/b.txt", "/a/c.JPEG", "/a/d.png"}), "/a/c.JPEG");
    EXPECT_EQ(ReportProblemDialog::firstImage({"/a/png", "/a/x.png.txt"}), "");
}

TEST_F(ReportDialog, ADroppedImageFileIsSelectedAlsoWhenItsPreviewDoesNotLoad)
{
    // The name alone makes this an image. Its content cannot be decoded, yet the path is taken and
    // the layout shifts as for a good one.
    std::ofstream(dir + "/broken.png") << "not a picture";
    const int top = descriptionTop();
    drop({"notes.txt", "broken.png"});
    EXPECT_EQ(dialog->imagePath(), dir + "/broken.png");
    EXPECT_EQ(selected().toStdString(), "Selected file: " + dir + "/broken.png");
    EXPECT_EQ(descriptionTop(), top + 76);
    EXPECT_TRUE(dialog->bind<QPushButton>(ReportProblemDialog::RemoveImage)->isVisible());
    grab("report-unreadable-image.png");
}

// Dialog code that throws: a control's handler or the dialog's own event handling. The exception is
// written at FLT and stops there; the dialog stays usable.
TEST(DialogWndGuard, AnExceptionFromDialogCodeIsWrittenAndGoesNoFurther)
{
    class Throwing : public DialogWnd {
    public:
        Throwing() : DialogWnd("Throwing", QSize(200, 100)) {}

    protected:
        void customEvent(QEvent*) override { throw std::runtime_error("event boom"); }
    };
    TestSupport::LogCapture log;
    Throwing dialog;
    auto* button = dialog.add(new QPushButton("Go"), 1009, QRect(10, 10, 80, 24));
    int clicks = 0;
    // guarded() wraps the handler so that an exception ends inside the wrapper and does not pass
    // through Qt's signal code. Only the first click throws; the second shows that the connection
    // still works.
    QObject::connect(button, &QPushButton::clicked, &dialog, DialogWnd::guarded([&clicks] {
                         if (++clicks == 1) throw std::runtime_error("click boom");
                     }));
    button->click();
    button->click();
    EXPECT_EQ(clicks, 2);
    QEvent custom(QEvent::User);
    // The call goes through QObject, where event() is public, and still reaches the dialog's
    // override. An event whose handler threw is answered as not handled.
    EXPECT_FALSE(static_cast<QObject&>(dialog).event(&custom));
    // Control handlers and event handling write the same prefix, so only the exception's text
    // tells them apart.
    EXPECT_EQ(log.count(Log::FLT, "DialogWnd::StaticDialogProc - exception click boom"), 1u);
    EXPECT_EQ(log.count(Log::FLT, "DialogWnd::StaticDialogProc - exception event boom"), 1u);
}

TEST_F(ReportDialog, ADragLeavingTheDialogIsLogged)
{
    TestSupport::LogCapture log;
    QDragLeaveEvent leave;
    // Straight to the dialog's own event handling, as a drag leaving it ends there.
    static_cast<QObject*>(dialog.get())->event(&leave);
    EXPECT_EQ(log.countContaining("DragLeave..."), 1u);
}

TEST_F(ReportDialog, ADropWithoutAFileListIsLoggedAsTheWindowDropTargetDoes)
{
    TestSupport::LogCapture log;
    QMimeData data;
    data.setText("just text");
    // False tells the caller that the data gave no files.
    EXPECT_FALSE(dialog->onDrop(data));
    EXPECT_EQ(log.countContaining("Failed QueryGetData: "), 1u);
    EXPECT_TRUE(dialog->imagePath().empty());
}

TEST(ReportDropTarget, TheDialogRegistersItsDropTargetAndRevokesItWhenDestroyed)
{
    TestSupport::LogCapture log;
    // Empty hooks are enough here, since no button is used.
    auto dialog = std::make_unique<ReportProblemDialog>(ReportProblemDialog::Hooks{});
    // The space at the end matters: the failure line has a colon after the name, so it would not
    // be counted as a registration.
    EXPECT_EQ(log.countContaining("RegisterDragDrop "), 1u);
    EXPECT_TRUE(dialog->acceptDrops());
    dialog.reset();
    EXPECT_EQ(log.countContaining("RevokeDragDrop "), 1u);
    EXPECT_EQ(log.countContaining("Failed "), 0u);
}

TEST_F(ReportDialog, AClipboardPictureThatCannotBeSavedIsLoggedAndSelectsNothing)
{
    dialog.reset();
    ReportProblemDialog::Hooks hooks;
    // The folder does not exist, so writing the clipboard picture fails there.
    hooks.tmpDir = dir + "/no-such-folder";
    dialog = std::make_unique<ReportProblemDialog>(std::move(hooks));
    QImage img(8, 8, QImage::Format_RGB32);
    img.fill(Qt::blue);
    QGuiApplication::clipboard()->setImage(img);
    TestSupport::LogCapture log;
    dialog->doInsertFromClipboard();
    EXPECT_TRUE(dialog->imagePath().empty());
    // The line is matched in two pieces because the hexadecimal value between them is not known to
    // the test.
    EXPECT_EQ(log.countContaining("ReportProblemDialog::doInsertFromClipboard Failed save image 0x"), 1u);
    EXPECT_EQ(log.countContaining("/no-such-folder/tallik_report_clipboard.png] from the clipboard, status: 1, error: "),
              1u);
}

TEST_F(ReportDialog, TextOnTheClipboardInsertsNothing)
{
    QGuiApplication::clipboard()->setText("not a picture");
    dialog->doInsertFromClipboard();
    EXPECT_TRUE(dialog->imagePath().empty());
    QImage img(8, 8, QImage::Format_RGB32);
    img.fill(Qt::red);
    // The same dialog now finds a picture, so the earlier refusal has left nothing behind that
    // blocks it.
    QGuiApplication::clipboard()->setImage(img);
    dialog->doInsertFromClipboard();
    // A clipboard picture has no file of its own; it is written to the hooks' temporary folder
    // under a fixed name, and that file becomes the selected image.
    EXPECT_EQ(dialog->imagePath(), dir + "/tallik_report_clipboard.png");
    EXPECT_TRUE(std::filesystem::exists(dialog->imagePath()));
}

TEST_F(ReportDialog, AnOfferedPictureThatDoesNotReadFailsToGetTheClipboardData)
{
    TestSupport::LogCapture log;
    QGuiApplication::clipboard()->setText("not a picture");
    dialog->doInsertFromClipboard();
    EXPECT_EQ(log.countContaining("ReportProblemDialog::doInsertFromClipboard 0, 0, 0 - not have a image"), 1u);

    auto* broken = new QMimeData;
    // hasImage() asks only whether this format is offered, so it is true although the bytes are no
    // picture. That leads past the availability check to the failure when the picture is read.
    broken->setData("application/x-qt-image", "not png bytes");
    // The clipboard takes ownership of the data, so it is not deleted here.
    QGuiApplication::clipboard()->setMimeData(broken);
    ASSERT_TRUE(QGuiApplication::clipboard()->mimeData()->hasImage());
    dialog->doInsertFromClipboard();
    EXPECT_EQ(log.countContaining("ReportProblemDialog::doInsertFromClipboard Fail Get clipboard data for save image, "
                                  "error "),
              1u);
    EXPECT_EQ(log.countContaining(" - not have a image"), 1u) << "only the text wrote the availability line";
    EXPECT_TRUE(dialog->imagePath().empty());
    // The failure comes before saving, so no file is left.
    EXPECT_FALSE(std::filesystem::exists(dir + "/tallik_report_clipboard.png"));
}

TEST_F(ReportDialog, AFileListWithoutAFileFailsToGetTheData)
{
    TestSupport::LogCapture log;
    QMimeData data;
    data.setData("text/uri-list", QByteArray()); // the list is offered but holds nothing
    ASSERT_TRUE(data.hasUrls());
    EXPECT_FALSE(dialog->onDrop(data));
    // The two log lines mark two stages: QueryGetData when no file list is offered, GetData when
    // one is offered but gives no file.
    EXPECT_EQ(log.countContaining("Failed GetData: "), 1u);
    EXPECT_EQ(log.countContaining("Failed QueryGetData: "), 0u);
    EXPECT_TRUE(dialog->imagePath().empty());
}

TEST_F(ReportDialog, ThePreviewStartsSevenPixelsBelowTheSelectedFileLine)
{
    drop({"photo.PNG"});
    dialog->resize(dialog->size());
    // geometry() is in logical pixels and pixel() in the grab's device pixels, so the numbers
    // below agree at a scale of 1.
    const QRect line = dialog->bind<QLabel>(ReportProblemDialog::SelectedFile)->geometry();
    const QImage shot = dialog->grab().toImage();
    grab("report-preview.png");
    // A column inside the preview. The picture is only 40 by 30 but fills 76 rows, so it is
    // enlarged.
    const int x = line.x() + 60;
    const int bottom = line.y() + line.height(); // the first row below the line
    // Counted from the row below the line, the gap takes rows 0 to 6 and the preview rows 7 to 82,
    // as 7 + 75 = 82. Row 83 is outside it.
    EXPECT_EQ(QColor(shot.pixel(x, bottom + 6)), QColor(Qt::white)) << "the gap is 7 rows";
    EXPECT_EQ(QColor(shot.pixel(x, bottom + 7)), QColor(Qt::darkGreen));
    EXPECT_EQ(QColor(shot.pixel(x, bottom + 7 + 75)), QColor(Qt::darkGreen));
    EXPECT_NE(QColor(shot.pixel(x, bottom + 7 + 76)), QColor(Qt::darkGreen)) << "76 rows high";
}

TEST_F(ReportDialog, SendHandsOverTheFieldsAndDisablesTheDialogCancelAsksToClose)
{
    dialog->bind<QPlainTextEdit>(ReportProblemDialog::Description)->setPlainText("It froze");
    dialog->bind<QCheckBox>(ReportProblemDialog::AttachLogs)->setChecked(false);
    dialog->bind<QPushButton>(ReportProblemDialog::Send)->click();
    EXPECT_EQ(sent, "|It froze||nologs"); // the empty contact goes as it is
    EXPECT_FALSE(dialog->isEnabled());
    EXPECT_FALSE(dialog->bind<QPushButton>(ReportProblemDialog::Cancel)->isEnabled());
    // A disabled button ignores click(), so both the dialog and the button are enabled again
    // before Cancel is tried.
    dialog->setEnabled(true);
    dialog->bind<QPushButton>(ReportProblemDialog::Cancel)->setEnabled(true);
    dialog->bind<QPushButton>(ReportProblemDialog::Cancel)->click();
    EXPECT_EQ(closed, 1);
}

// One line each, whatever the fields hold: typed line breaks are escaped in the log, not in the report.
TEST_F(ReportDialog, SendLogsEachFieldOnItsOwnLine)
{
    TestSupport::LogCapture log;
    // The second typed line begins with a bracketed tag; written unescaped, it would start a log
    // line of its own.
    dialog->bind<QPlainTextEdit>(ReportProblemDialog::Description)->setPlainText("It froze\n[PNC] then crashed");
    dialog->bind<QLineEdit>(ReportProblemDialog::Contact)->setText("me@example.org");
    dialog->bind<QPushButton>(ReportProblemDialog::Send)->click();
    EXPECT_EQ(sent, "me@example.org|It froze\n[PNC] then crashed||logs");
    // The whole list of DBG lines is compared, so an additional line or another order fails too.
    const std::vector<std::string> lines = log.texts(Log::DBG);
    const std::vector<std::string> expected = {"Attach logs : YES", "Description : It froze\\n[PNC] then crashed",
                                               "Contact Info: me@example.org", "Attach image: NO"};
    EXPECT_EQ(lines, expected) << log.lines();
}

// Tab moves on from the description as from every other field: it types no tab there.
TEST_F(ReportDialog, TabLeavesTheDescription)
{
    auto* description = dialog->bind<QPlainTextEdit>(ReportProblemDialog::Description);
    // A widget gets the keyboard focus only in the active window.
    QApplication::setActiveWindow(dialog.get());
    description->setFocus();
    QTest::keyClick(description, Qt::Key_Tab);
    EXPECT_EQ(description->toPlainText(), "");
    EXPECT_FALSE(description->hasFocus());
}

TEST(ReportResult, CopyPutsTheWholeResultOnTheClipboardAndCloses)
{
    // Created with new and never deleted here: the dialog deletes itself once closed, and the
    // QPointer shows when that has happened.
    auto* result = new ReportProblemResultDialog("The issue has been reported. Issue ID: 57");
    QPointer<ReportProblemResultDialog> alive(result);
    result->show();
    EXPECT_EQ(result->bind<QLabel>(ReportProblemResultDialog::Text)->text(),
              "The issue has been reported. Issue ID: 57");
    const std::string out = std::string(TK_BINARY_DIR) + "/desktop/dialogs";
    std::filesystem::create_directories(out);
    EXPECT_TRUE(result->grab().save(QString::fromStdString(out + "/report-result.png")));
    result->bind<QPushButton>(ReportProblemResultDialog::Copy)->click();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "The issue has been reported. Issue ID: 57");
    EXPECT_FALSE(result->isVisible());
    // The deletion is deferred to the event loop, which does not run in this test, so the pending
    // deletions are sent by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(alive.isNull());
}

TEST(ReportResult, OkClosesWithoutTouchingTheClipboard)
{
    // A known text on the clipboard makes any write by the dialog visible.
    QGuiApplication::clipboard()->setText("before");
    auto* result = new ReportProblemResultDialog("Issue ID: 58");
    QPointer<ReportProblemResultDialog> alive(result);
    result->show();
    auto* ok = result->bind<QPushButton>(ReportProblemResultDialog::Ok);
    ASSERT_NE(ok, nullptr);
    EXPECT_TRUE(ok->isVisible());
    EXPECT_TRUE(ok->isDefault());
    // Both buttons have to be reachable, so their areas must not overlap.
    EXPECT_FALSE(ok->geometry().intersects(result->bind<QPushButton>(ReportProblemResultDialog::Copy)->geometry()));
    ok->click();
    EXPECT_FALSE(result->isVisible());
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "before");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(alive.isNull());
}

TEST_F(ReportDialog, TheDialogsAreStyledInTheProgramsColours)
{
    EXPECT_FALSE(dialog->styleSheet().isEmpty());
    QImage shot = dialog->grab().toImage();
    // Two pixels from the left edge, halfway down, the grab shows the background and no control.
    EXPECT_EQ(shot.pixelColor(2, shot.height() / 2), QColor(Qt::white)) << "a white dialog";
    auto* send = dialog->bind<QPushButton>(ReportProblemDialog::Send);
    const QImage button = send->grab().toImage();
    // Three pixels below the top edge the sample lies in the button's fill, above its caption.
    EXPECT_EQ(button.pixelColor(button.width() / 2, 3), QColor(0x37, 0x40, 0xF2)) << "the send button is filled";
    grab("report-styled.png");
}

TEST(ReportFolder, TheImageDialogOpensAtHomeNotInTheWorkingFolder)
{
    TestSupport::TempDir tmp("desktop-cwd");
    const QString before = QDir::currentPath();
    // Moving the working folder away makes it differ from the home folder, so the check can tell
    // the two apart.
    ASSERT_TRUE(QDir::setCurrent(QString::fromStdString(tmp.path)));
    EXPECT_EQ(ReportProblemDialog::startFolder(), QDir::homePath());
    // Restored before the temporary folder is removed, so the process is not left in a deleted
    // folder.
    QDir::setCurrent(before);
}

TEST(ReportDialogs, OpeningTwiceShowsOneDialogAndTheResultReplacesIt)
{
    DesktopApplication app;
    app.createCommandWindow();
    app.showReportProblemDialog();
    ReportProblemDialog* first = app.reportDialog();
    ASSERT_NE(first, nullptr);
    app.showReportProblemDialog();
    // The second request keeps the open dialog, and with it whatever the user has typed.
    EXPECT_EQ(app.reportDialog(), first);
    app.showReportProblemResult("done");
    // The pointer is null as soon as the result is shown, with no event loop run between.
    EXPECT_EQ(app.reportDialog(), nullptr);
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* r = dynamic_cast<ReportProblemResultDialog*>(w)) r->close();
    // Sends the deferred deletions now, so that closed dialogs do not linger among the top-level
    // widgets of later tests.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The tray's entry and the engine's entries end in the same named operations.
TEST(ReportDialogs, TheEngineEntriesOpenAndCloseThroughTheNamedOperations)
{
    DesktopApplication app;
    app.createCommandWindow();
    app.openReportDialog();
    ReportProblemDialog* first = app.reportDialog();
    ASSERT_NE(first, nullptr);
    // Through the base type the calls take the engine's way in, and they must act on the same
    // dialog as the application's own.
    TKE::Application& engine = app;
    engine.showReportProblemDialog();
    EXPECT_EQ(app.reportDialog(), first);
    engine.showReportProblemResult("Issue ID: 7");
    EXPECT_EQ(app.reportDialog(), nullptr);
    int results = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* r = dynamic_cast<ReportProblemResultDialog*>(w); r && r->isVisible()) {
            ++results;
            r->close();
        }
    EXPECT_EQ(results, 1);
    // A result can also be shown when no report dialog is open.
    app.showReportResult("Issue ID: 8");
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* r = dynamic_cast<ReportProblemResultDialog*>(w)) r->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// While the image picker is open (a nested loop in the button's handler), a click on "Send report"
// is ignored; afterwards it sends.
TEST_F(ReportDialog, AClickWhileThePickerIsOpenIsIgnored)
{
    QString picked = QString::fromStdString(dir + "/second.jpg");
    ReportProblemDialog::Hooks hooks;
    hooks.send = [this](const std::string& c, const std::string& d, const std::string&, bool) { sent = c + "|" + d; };
    hooks.closed = [this] { ++closed; };
    // Set once the dialog exists. The picker hook captures the variable by reference and so sees
    // the later value.
    ReportProblemDialog* d = nullptr;
    hooks.pickImage = [&] {
        // These clicks arrive while the handler of "Select image" is still running, so neither may
        // send or close.
        d->bind<QPushButton>(ReportProblemDialog::Send)->click();
        d->bind<QPushButton>(ReportProblemDialog::Cancel)->click();
        return picked;
    };
    hooks.tmpDir = dir;
    dialog = std::make_unique<ReportProblemDialog>(std::move(hooks));
    d = dialog.get();
    dialog->show();
    dialog->bind<QPushButton>(ReportProblemDialog::SelectImage)->click();
    EXPECT_EQ(dialog->imagePath(), dir + "/second.jpg");
    EXPECT_EQ(sent, "");
    EXPECT_EQ(closed, 0);
    // The same click works now, which shows that the block ends when the picker's handler returns.
    dialog->bind<QPushButton>(ReportProblemDialog::Send)->click();
    // This hook joins only the contact and the description, both empty here.
    EXPECT_EQ(sent, "|");
}

// Escape and the close box ask the owner to close the dialog with the result Cancel.
TEST_F(ReportDialog, EscapeAsksToCloseWithTheResultCancel)
{
    QTest::keyClick(dialog.get(), Qt::Key_Escape);
    EXPECT_EQ(closed, 1);
    // The hook has not destroyed the dialog, so its result can still be read.
    EXPECT_EQ(dialog->resultCode(), DialogWnd::kIdCancel);
}
