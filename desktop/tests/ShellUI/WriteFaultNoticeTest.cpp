#include "DesktopApplication.h"
#include "LinkConfirmation.h"
#include "TestSupport/QtPump.h"
#include "WriteFaultNotice.h"
#include "TestSupport/TestPaths.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QPushButton>
#include <QPointer>
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>

using TestSupport::pumpQtUntil;

// The notice names what could not be saved and the system's reason as plain text; for messages it
// says a quit loses them, for a file that nothing was saved there, for a damaged file's copy that
// the file is overwritten. "OK" closes it and the window goes.
TEST(WriteFaultNotice, SaysWhatWasNotSavedAndWhy)
{
    const struct {
        Utils::WriteFaults::Fault fault;
        const char* text;
        const char* detail;
        const char* png;
    } cases[] = {
        {{"the settings (/h/.tk/Tallik.json)", ENOSPC, 0},
         "Tallik could not save the settings (/h/.tk/Tallik.json): No space left on device.", "next change",
         "write-fault-settings.png"},
        {{"messages waiting to be sent (/h/.tk/var/outbox-7)", EDQUOT, 2},
         "Tallik could not save messages waiting to be sent (/h/.tk/var/outbox-7): Disk quota exceeded.", "loses them",
         "write-fault-outbox.png"},
        {{"the file (/h/Downloads/report.pdf)", ENOSPC, 0, Utils::WriteFaults::Kind::File},
         "Tallik could not save the file (/h/Downloads/report.pdf): No space left on device.", "Try again",
         "write-fault-file.png"},
        {{"the voicemail (/h/Music/message.mp3)", EACCES, 0, Utils::WriteFaults::Kind::File},
         "Tallik could not save the voicemail (/h/Music/message.mp3): Permission denied.", "Nothing was saved there",
         "write-fault-voicemail.png"},
        {{"a copy of the damaged settings (/h/.tk/Tallik.json.damaged)", ENOSPC, 0, Utils::WriteFaults::Kind::Aside},
         "Tallik could not save a copy of the damaged settings (/h/.tk/Tallik.json.damaged): No space left on device.",
         "overwritten with the next change", "write-fault-damaged-copy.png"},
        {{"the start at login entry (/h/.config/autostart/tallik.desktop)", EDQUOT, 0, Utils::WriteFaults::Kind::File},
         "Tallik could not save the start at login entry (/h/.config/autostart/tallik.desktop): Disk quota exceeded.",
         "Try again", "write-fault-autostart.png"},
        {{"the settings (/h/.tk/Tallik.json)", EISDIR, 0},
         "Tallik could not save the settings (/h/.tk/Tallik.json): Is a directory.",
         "saved with the next change once the folder in its place is moved away", "write-fault-settings-folder.png"},
        {{"/h/.tk/Tallik.json.damaged.2", 0, 0, Utils::WriteFaults::Kind::Damaged},
         "Tallik's settings were damaged: what could be read is kept, and you may need to sign in again.",
         "The damaged file is kept as Tallik.json.damaged.2 in /h/.tk.", "settings-damaged.png"},
    };
    const std::string out = std::string(TK_BINARY_DIR) + "/desktop/dialogs";
    std::filesystem::create_directories(out);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        QPointer<WriteFaultNotice> box = WriteFaultNotice::show(c.fault);
        ASSERT_TRUE(box);
        EXPECT_TRUE(box->isVisible());
        EXPECT_EQ(box->objectName(), WriteFaultNotice::kObjectName);
        EXPECT_EQ(box->windowTitle(), "Tallik");
        EXPECT_EQ(box->textFormat(), Qt::PlainText);
        EXPECT_EQ(box->text(), c.text);
        EXPECT_TRUE(box->informativeText().contains(c.detail)) << box->informativeText().toStdString();
        if (c.fault.error != ENOSPC && c.fault.error != EDQUOT) {
            EXPECT_FALSE(box->informativeText().contains("room")) << "the cause is named, not a full disk";
        }
        EXPECT_TRUE(box->grab().save(QString::fromStdString(out + "/" + c.png)));
        box->button(QMessageBox::Ok)->click();
        ASSERT_TRUE(pumpQtUntil([&] { return !box; }));
    }
    EXPECT_EQ(WriteFaultNotice::quitQuestion(1), "1 message waiting to be sent is not saved and will be lost. Quit anyway?");
    EXPECT_EQ(WriteFaultNotice::quitQuestion(2), "2 messages waiting to be sent are not saved and will be lost. Quit anyway?");
}

// A notice that comes up while the person types takes no keys: the text and its Return go to the
// field typed in, and the notice stays until it is clicked.
TEST(WriteFaultNotice, TypingGoesOnIntoTheFieldItWasTypedIn)
{
    QWidget typing;
    auto* field = new QLineEdit(&typing);
    typing.show();
    typing.activateWindow();
    field->setFocus();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&typing));
    QString sent;
    QObject::connect(field, &QLineEdit::returnPressed, [&] { sent = field->text(); });

    QPointer<WriteFaultNotice> box =
        WriteFaultNotice::show({"messages waiting to be sent (/h/.tk/var/outbox-7)", ENOSPC, 1});
    ASSERT_TRUE(box);
    // The window system's activation of the notice, if any, was queued by the show.
    QApplication::processEvents();
    EXPECT_TRUE(pumpQtUntil([&] { return QApplication::activeWindow() == &typing; }, std::chrono::seconds(5)));
    ASSERT_EQ(QApplication::focusWidget(), field);
    QTest::keyClicks(QApplication::focusWidget(), "see you at 5");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(sent, "see you at 5");
    EXPECT_TRUE(box && box->isVisible());
    box->button(QMessageBox::Ok)->click();
    ASSERT_TRUE(pumpQtUntil([&] { return !box; }));
}

// The tray's Quit asks first while messages waiting to be sent are held in memory only ("No", the
// default, keeps the program); with nothing unsaved it asks nothing.
TEST(WriteFaultNotice, QuitAsksFirstWhileMessagesAreHeldInMemoryOnly)
{
    auto questions = [] {
        int n = 0;
        for (QWidget* w : QApplication::topLevelWidgets())
            n += w->objectName() == LinkConfirmation::kObjectName && w->isVisible() ? 1 : 0;
        return n;
    };
    DesktopApplication app;
    Utils::WriteFaults& faults = Utils::WriteFaults::instance();
    faults.clear();
    app.askQuit();
    EXPECT_EQ(questions(), 0);

    faults.failed("messages waiting to be sent (/h/.tk/var/outbox-7)", ENOSPC, 2);
    app.askQuit();
    QPointer<LinkConfirmation> box;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* b = dynamic_cast<LinkConfirmation*>(w); b && b->isVisible()) box = b;
    ASSERT_TRUE(box);
    EXPECT_EQ(box->text(), WriteFaultNotice::quitQuestion(2));
    EXPECT_EQ(static_cast<QAbstractButton*>(box->defaultButton()), box->button(QMessageBox::No));
    box->button(QMessageBox::No)->click();
    ASSERT_TRUE(pumpQtUntil([&] { return !box; }));
    faults.clear();
}
