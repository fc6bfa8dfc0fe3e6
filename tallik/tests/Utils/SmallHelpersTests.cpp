/*
 * Checks small independent helpers: a semaphore for asynchronous actions, text and optional
 * utilities, a scroll offset keeper, a text painter, file dialogs and the reading of typed phone
 * numbers. Most tests need only the fixture's context and its captured logs. The save dialog tests
 * replace the picker with a function that stores the answer callback, so that they decide when and
 * how the dialog ends. In this way the veil shown meanwhile can be checked while the dialog is up,
 * after a choice, after a cancel and after a failure.
 */
#include "RestSupport/RestFixture.h"
#include "Tallik/Utils/CustomTextPainter.h"
#include "Tallik/Utils/KeepScrollController.h"
#include "Tallik/Utils/FileDialogFolder.h"
#include "Tallik/Utils/OpenFileDialog.h"
#include "Tallik/Utils/SearchNumber.h"
#include "Tallik/Utils/Semaphore.h"
#include "Tallik/Widgets/Overlay/OverlayLayer.h"
#include "TallikUtils/Nullable.h"
#include "TallikUtils/ObjectExtension.h"
#include "TallikUtils/StringResourceExtension.h"

#include <QApplication>
#include <QDir>
#include <QPointer>
#include <QFileDialog>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QScrollBar>

#include <stdexcept>
#include <vector>

using namespace Tallik::Utils;
using TallikRest::Completion;

using SmallHelpers = RestSupport::RestFixture;

TEST_F(SmallHelpers, SemaphoreOfFiveLetsTheSixthInWhenOneEnds)
{
    Semaphore sem(ctx(), 5);
    std::vector<Completion<int>::Ptr> running;
    std::vector<int> results;
    int started = 0;
    for (int i = 0; i < 6; ++i) {
        // Each action returns a completion that the test leaves open, and its place stays taken
        // until that completion ends. Five start at once and the sixth waits.
        sem.synchronize<int>([&] {
               ++started;
               running.push_back(Completion<int>::make());
               return running.back();
           })
            ->then([&](const int* v, std::exception_ptr) { results.push_back(v ? *v : -1); });
    }
    EXPECT_EQ(started, 5);
    EXPECT_EQ(sem.waiting(), 1u);
    // Ending any one of the five frees a place, and the sixth starts inside this call. A failure
    // passes no value, so the callback records -1.
    running[2]->fail(std::runtime_error("failed"));
    EXPECT_EQ(started, 6); // a failing action still lets the next one in
    EXPECT_EQ(results, std::vector<int>{-1});
    // Index 2 is left out because it has already ended; a completion is finished once.
    for (size_t i : {0u, 1u, 3u, 4u, 5u}) running[i]->complete(int(i));
    EXPECT_EQ(sem.count(), 0);
    // A release with nothing held is logged and leaves the count at 0 instead of taking it to -1.
    sem.release();
    EXPECT_EQ(sem.count(), 0);
    EXPECT_EQ(logs("error").back(), "Semaphore: unexpected release method call");
}

TEST_F(SmallHelpers, SpansTakeIfAndNullable)
{
    using namespace TallikUtils;
    // The marker divides the text in two and does not appear in either part. Asking for a part
    // that isn't there gives an empty string.
    const QStringList s = StringResourceExtension::spans("Get the code again in\n@[span]0:42");
    EXPECT_EQ(ListExtension::firstSpan(s), "Get the code again in\n");
    EXPECT_EQ(ListExtension::secondSpan(s), "0:42");
    EXPECT_EQ(ListExtension::thirdSpan(s), "");
    EXPECT_EQ(ListExtension::secondSpan(StringResourceExtension::spans("no marker")), "");
    EXPECT_EQ(ObjectExtension::takeIf(4, [](int v) { return v > 3; }), 4);
    EXPECT_FALSE(ObjectExtension::takeIf(2, [](int v) { return v > 3; }).has_value());
    // run hands back the function's own result, so an empty optional comes back empty and isn't
    // wrapped in a second, filled one.
    const auto none = ObjectExtension::run(1, [](int) { return std::optional<int>(); });
    EXPECT_FALSE(none.has_value());
    const auto boxed = Nullable<int>::wrap(std::nullopt);
    EXPECT_FALSE(boxed.value.has_value());
}

TEST_F(SmallHelpers, ScrollOffsetOutlivesTheList)
{
    KeepScrollController c;
    EXPECT_EQ(c.offset(), 0);
    auto* area = new QScrollArea;
    auto* content = new QWidget;
    // Content 2000 high in an area of 200 gives the bar plenty of range, so the value 240 below is
    // not clamped.
    content->setMinimumSize(100, 2000);
    area->setWidget(content);
    area->resize(100, 200);
    area->show();
    int told = 0;
    c.addListener([&] { ++told; });
    c.attach(area);
    area->verticalScrollBar()->setValue(240);
    // The listener was added before attach, so the count covers attaching and moving together: one
    // notice in all.
    EXPECT_EQ(told, 1);
    EXPECT_EQ(c.offset(), 240);
    // The scroll bar is destroyed with the area, so the offset read next must be the controller's
    // own copy.
    delete area;
    EXPECT_EQ(c.offset(), 240);
}

TEST_F(SmallHelpers, TextPainterRepaintsOnlyForAnotherLayout)
{
    auto layout = [](const QString& text) {
        auto l = std::make_shared<QTextLayout>(text);
        // QTextLayout accepts lines only between beginLayout and endLayout, and each line needs
        // its width before the layout is closed.
        l->beginLayout();
        QTextLine line = l->createLine();
        line.setLineWidth(200);
        l->endLayout();
        return l;
    };
    // a and same hold separate layout objects with equal text, so the comparison below must go by
    // content and not by pointer.
    CustomTextPainter a(layout("hello")), same(layout("hello")), other(layout("hello world"));
    EXPECT_TRUE(a.shouldRepaint(nullptr));
    EXPECT_FALSE(a.shouldRepaint(&same));
    EXPECT_TRUE(a.shouldRepaint(&other));
    EXPECT_TRUE(CustomTextPainter(layout("hello"), 2).shouldRepaint(&same));
}

TEST_F(SmallHelpers, SaveAsCleansTheNameAndClosesTheVeilOnEveryPath)
{
    // saveAs is static and takes the context, so the hooks are set on the instance that the
    // context holds.
    auto& d = ctx().single<OpenFileDialog>();
    // Counts veils that are open: 1 while a dialog is up and 0 after each ending. A veil closed
    // twice would show as -1.
    int veils = 0;
    d.showVeil = [&] { ++veils; };
    d.closeVeil = [&] { --veils; };
    QString offered;
    std::function<void(std::optional<QString>)> answer;
    d.picker = [&](const QString& s, std::function<void(std::optional<QString>)> done) {
        offered = s;
        answer = std::move(done);
    };
    QString saved;
    int actions = 0;
    OpenFileDialog::saveAs(ctx(), "Voicemail 12:30", [&](const QString& p) { saved = p, ++actions; });
    // The space becomes an underscore and the colon is dropped.
    EXPECT_EQ(offered, "Voicemail_1230");
    EXPECT_EQ(veils, 1);
    answer(QString("/tmp/v.mp3"));
    EXPECT_EQ(saved, "/tmp/v.mp3");
    EXPECT_EQ(veils, 0);

    OpenFileDialog::saveAs(ctx(), "x", [&](const QString&) { ++actions; });
    // No path means the user cancelled: the action isn't run, but the veil is still closed.
    answer(std::nullopt);
    EXPECT_EQ(actions, 1);
    EXPECT_EQ(veils, 0);

    d.picker = [](const QString&, std::function<void(std::optional<QString>)>) {
        throw std::runtime_error("no display");
    };
    // The picker throws before any answer can come. saveAs catches it, closes the veil itself and
    // logs the cleaned name, y_z.
    OpenFileDialog::saveAs(ctx(), "y z", [&](const QString&) { ++actions; });
    EXPECT_EQ(actions, 1);
    EXPECT_EQ(veils, 0);
    EXPECT_EQ(logs("error").back(), "Fail show save file dialog for [y_z]: no display");
}

TEST_F(SmallHelpers, SaveAsVeilsTheOverlayWhileTheSaveDialogIsUp)
{
    using Tallik::Widgets::OverlayLayer;
    auto& d = ctx().single<OpenFileDialog>();
    std::function<void(std::optional<QString>)> answer;
    QPointer<QWidget> veil;
    d.picker = [&](const QString&, std::function<void(std::optional<QString>)> done) {
        // Searched from inside the picker, so the veil is found only if it was put up before the
        // dialog was asked for.
        for (QWidget* w : QApplication::allWidgets())
            if (w->objectName() == "progressOverlay" && OverlayLayer::isShown(ctx(), w)) veil = w;
        answer = std::move(done);
    };
    // The veil takes the place of a dialog already shown, and goes with the answer.
    QPointer<QWidget> before = new QWidget;
    OverlayLayer::showDialog(ctx(), before);
    OpenFileDialog::saveAs(ctx(), "a", nullptr);
    ASSERT_TRUE(veil);
    EXPECT_FALSE(OverlayLayer::isShown(ctx(), before));
    answer(std::nullopt);
    EXPECT_FALSE(OverlayLayer::hasItem(ctx()));

    // A dialog that took the veil's place meanwhile stays.
    OpenFileDialog::saveAs(ctx(), "b", nullptr);
    ASSERT_TRUE(veil);
    QPointer<QWidget> other = new QWidget;
    OverlayLayer::showDialog(ctx(), other);
    // Closing the veil must take away only the veil, not whatever the overlay shows now. The
    // action here is null, so a chosen path has nothing to run.
    answer(QString("/tmp/b"));
    EXPECT_TRUE(OverlayLayer::isShown(ctx(), other));
    OverlayLayer::closeDialog(ctx(), other);
}

TEST(SaveAsName, OffersOnlyTheBaseNameOfANameFromMessageData)
{
    // Only what follows the last slash is offered, so a name can't lead into another folder. A
    // name that ends in a slash leaves nothing.
    const std::pair<const char*, const char*> cases[] = {
        {"notes.txt", "notes.txt"},
        {"../../.bashrc", ".bashrc"},
        {"/home/user/.profile", ".profile"},
        {"dir/Voicemail 12:30", "Voicemail_1230"},
        {"folder/", ""},
    };
    for (const auto& [given, offered] : cases) EXPECT_EQ(OpenFileDialog::cleanName(given), offered) << given;
    // Too long for a folder: shortened between characters, the extension kept.
    const std::pair<QString, QString> longNames[] = {
        {QString(296, 'a') + ".pdf", QString(251, 'a') + ".pdf"},
        {QString(4995, 'b') + ".docx", QString(250, 'b') + ".docx"},
        {"x" + QString(200, QChar(0xE9)) + ".txt", "x" + QString(125, QChar(0xE9)) + ".txt"},
        {"xx" + QString(200, QChar(0xE9)) + ".txt", "xx" + QString(124, QChar(0xE9)) + ".txt"},
        {QString(300, 'c'), QString(255, 'c')},
    };
    // The limit is 255 bytes of UTF-8, not characters. A four-byte extension leaves 251 for the
    // rest. The accented letter takes two bytes: one x and 125 of them make 251, but with two x's
    // 125 would make 252, so 124 are kept and the name ends at 254.
    for (const auto& [given, offered] : longNames) {
        EXPECT_EQ(OpenFileDialog::cleanName(given), offered) << given.size();
        EXPECT_LE(OpenFileDialog::cleanName(given).toUtf8().size(), 255);
    }
}

TEST_F(SmallHelpers, FileDialogsOpenAtHomeThenWhereTheLastFileWasChosen)
{
    QTemporaryDir cwd, picked;
    ASSERT_TRUE(cwd.isValid() && picked.isValid());
    const QString before = QDir::currentPath();
    // Moves the working folder away from home; if the two were the same, the check that a dialog
    // opens at home would prove nothing.
    ASSERT_TRUE(QDir::setCurrent(cwd.path()));
    QFileDialog first;
    Tallik::Utils::FileDialogFolder::prepare(ctx(), &first);
    EXPECT_EQ(first.directory().absolutePath(), QDir(QDir::homePath()).absolutePath()) << "not the working folder";
    // Sends by hand the signal a dialog gives when files are chosen; prepare has to have connected
    // to it for the folder to be remembered.
    Q_EMIT first.filesSelected({picked.filePath("a.png")});
    QFileDialog second;
    Tallik::Utils::FileDialogFolder::prepare(ctx(), &second);
    EXPECT_EQ(second.directory().absolutePath(), QDir(picked.path()).absolutePath());
    // A file of a folder that does not exist leaves the folder as it was.
    Tallik::Utils::FileDialogFolder::chosen(ctx(), cwd.filePath("gone/b.png"));
    EXPECT_EQ(Tallik::Utils::FileDialogFolder::start(ctx()), QDir(picked.path()).absolutePath());
    // Put back before cwd goes out of scope, as its folder is deleted then and the process should
    // not be left inside it.
    QDir::setCurrent(before);
}

TEST(SearchNumber, ALocalNumberOfTheUsersCountryBecomesInternationalAndTheRestStaysAsTyped)
{
    // The own number supplies only the country. A complete national number gets that country's
    // calling code, loses its punctuation and any trunk 0: 07700 900456 becomes +44 and
    // 7700900456. Input that isn't such a number comes back with its own spacing and signs.
    struct Case {
        const char* own;
        const char* typed;
        const char* wanted;
    } cases[] = {
        {"12025550123", "2015550188", "+12015550188"},
        {"+12025550123", "(201) 555-0188", "+12015550188"},
        {"12025550123", " 201.555.0188 ", "+12015550188"},
        {"12025550123", "555-0188", "555-0188"},       // a part of a number: matched as typed
        {"12025550123", "12015550188", "12015550188"}, // the calling code typed already
        {"12025550123", "+442071838750", "+442071838750"},
        {"12025550123", "Ann 2015550188", "Ann 2015550188"},
        {"12025550123", "Ann", "Ann"},
        {"", "2015550188", "2015550188"},                  // no own number: no country
        {"447700900123", "07700 900456", "+447700900456"}, // the trunk 0 of a national number
        {"447700900123", "7700900456", "+447700900456"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Tallik::Utils::SearchNumber::withCountryOf(c.own, c.typed), c.wanted) << c.own << " " << c.typed;
}

// A window with no session of its own (the conference window) reads a national number in the
// number it gives; without one the text stays as typed.
TEST_F(SmallHelpers, ANationalNumberInAWindowWithoutASessionIsReadInTheWindowsNumber)
{
    // Without this the number passed as the last argument might not be what decides the results
    // below.
    ASSERT_TRUE(SearchNumber::ownNumber(ctx()).isEmpty());
    EXPECT_EQ(SearchNumber::forFilter(ctx(), "2025550196", "+12025550194"), "+12025550196");
    EXPECT_EQ(SearchNumber::forFilter(ctx(), "Gwen", "+12025550194"), "Gwen");
    EXPECT_EQ(SearchNumber::forFilter(ctx(), "2025550196"), "2025550196");
    // An empty last argument acts like one left out: no country is known, so the digits stay as
    // typed.
    EXPECT_EQ(SearchNumber::forFilter(ctx(), "2025550196", {}), "2025550196");
}
