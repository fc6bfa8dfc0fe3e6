#include "TestSupport/QtPump.h"
#include "WriteFaultNotice.h"

#include <QAbstractButton>
#include <QPointer>
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>

using TestSupport::pumpQtUntil;

// The notice names what could not be saved and the system's reason as plain text; for messages it
// says a quit loses them. "OK" closes it and the window goes.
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
        EXPECT_TRUE(box->grab().save(QString::fromStdString(out + "/" + c.png)));
        box->button(QMessageBox::Ok)->click();
        ASSERT_TRUE(pumpQtUntil([&] { return !box; }));
    }
    EXPECT_EQ(WriteFaultNotice::quitQuestion(1), "1 message waiting to be sent is not saved and will be lost. Quit anyway?");
    EXPECT_EQ(WriteFaultNotice::quitQuestion(2), "2 messages waiting to be sent are not saved and will be lost. Quit anyway?");
}
