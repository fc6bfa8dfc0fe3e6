// The window library's dialogs: commands of bound controls, no re-entry, the result codes of
// OK, Cancel, Escape and the close box, and the image encoder lookup.
#include "CheckBox.h"
#include "DialogWnd.h"
#include "Edit.h"
#include "EncoderClsid.h"
#include "PushButton.h"
#include "Static.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <vector>

namespace {

class TestDialog : public DialogWnd {
public:
    enum Id { First = 1001, Second = 1002, Box = 1003, Field = 1004, Label = 1005, Loose = 1006 };
    TestDialog() : DialogWnd("Test", QSize(300, 200))
    {
        add(new QPushButton("First"), First, QRect(10, 10, 80, 24));
        add(new QPushButton("Second"), Second, QRect(100, 10, 80, 24));
        auto* box = add(new QCheckBox("Box"), Box, QRect(10, 40, 80, 20));
        box->setCheckable(true);
        add(new QLineEdit(), Field, QRect(10, 70, 200, 24));
        add(new QLabel("Label"), Label, QRect(10, 100, 200, 20));
        add(new QPushButton("Loose"), Loose, QRect(10, 130, 80, 24));
        auto* ok = add(new QPushButton("OK"), kIdOk, QRect(100, 160, 80, 24));
        ok->setDefault(true);
        add(new QPushButton("Cancel"), kIdCancel, QRect(200, 160, 80, 24));
        bind(first, First);
        bind(second, Second);
        bind(check, Box);
        bind(edit, Field);
        bind(label, Label);
    }
    PushButton first;
    PushButton second;
    CheckBox check;
    Edit edit;
    Static label;
    std::vector<int> loose;

protected:
    void onControlCommand(int id, int code, QWidget*) override { loose.push_back(id * 10000 + code); }
};

} // namespace

TEST(DialogWnd, ACommandWhileAnotherIsHandledIsIgnored)
{
    TestDialog d;
    d.show();
    int firstRuns = 0;
    int secondRuns = 0;
    d.first.onClick = [&] {
        ++firstRuns;
        // As a modal message box would: the person clicks the other button meanwhile.
        d.bind<QPushButton>(TestDialog::Second)->click();
        d.bind<QPushButton>(TestDialog::Loose)->click();
    };
    d.second.onClick = [&] { ++secondRuns; };
    d.bind<QPushButton>(TestDialog::First)->click();
    EXPECT_EQ(firstRuns, 1);
    EXPECT_EQ(secondRuns, 0) << "no re-entry";
    EXPECT_TRUE(d.loose.empty());
    // Once the first handler is done the other button works.
    d.bind<QPushButton>(TestDialog::Second)->click();
    EXPECT_EQ(secondRuns, 1);
    d.bind<QPushButton>(TestDialog::Loose)->click();
    EXPECT_EQ(d.loose, std::vector<int>{TestDialog::Loose * 10000 + ControlWnd::kClicked});
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(d.resultCode(), 0);
}

TEST(DialogWnd, ControlsFireTheirHandlersAndReadBack)
{
    TestDialog d;
    d.show();
    std::vector<bool> checks;
    int changes = 0;
    d.check.onCheck = [&](bool on) { checks.push_back(on); };
    d.edit.onChange = [&] { ++changes; };
    d.bind<QCheckBox>(TestDialog::Box)->click();
    d.bind<QCheckBox>(TestDialog::Box)->click();
    EXPECT_EQ(checks, (std::vector<bool>{true, false}));
    QTest::keyClicks(d.bind<QLineEdit>(TestDialog::Field), "ab");
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(d.edit.text(), "ab");
    EXPECT_EQ(d.label.text(), "Label");
    // An empty handler does nothing.
    d.first.onClick = nullptr;
    d.bind<QPushButton>(TestDialog::First)->click();
    d.enableAll(false);
    EXPECT_FALSE(d.bind<QPushButton>(TestDialog::First)->isEnabled());
    EXPECT_FALSE(d.label.widget()->isEnabled());
    d.enableAll(true);
    EXPECT_TRUE(d.bind<QLineEdit>(TestDialog::Field)->isEnabled());
}

TEST(DialogWnd, OkCancelEscapeAndTheCloseBoxSetTheResult)
{
    const struct {
        const char* how;
        int result;
    } cases[] = {{"ok", DialogWnd::kIdOk},
                 {"enter", DialogWnd::kIdOk},
                 {"cancel", DialogWnd::kIdCancel},
                 {"escape", DialogWnd::kIdCancel},
                 {"close box", DialogWnd::kIdCancel}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        TestDialog d;
        d.show();
        const std::string how = c.how;
        if (how == "ok") d.bind<QPushButton>(DialogWnd::kIdOk)->click();
        if (how == "enter") QTest::keyClick(&d, Qt::Key_Return);
        if (how == "cancel") d.bind<QPushButton>(DialogWnd::kIdCancel)->click();
        if (how == "escape") QTest::keyClick(&d, Qt::Key_Escape);
        if (how == "close box") {
            QCloseEvent e;
            QCoreApplication::sendEvent(&d, &e);
        }
        EXPECT_EQ(d.resultCode(), c.result);
        EXPECT_FALSE(d.isVisible());
    }
}

TEST(EncoderClsid, PngHasAWriterAnUnknownTypeNone)
{
    QByteArray clsid;
    EXPECT_GE(getEncoderClsid("image/png", clsid), 0);
    EXPECT_EQ(clsid, "png");
    QByteArray untouched("x");
    EXPECT_EQ(getEncoderClsid("image/x-none", untouched), -1);
    EXPECT_EQ(untouched, "x");
    EXPECT_EQ(getEncoderClsid("image/PNG", untouched), -1) << "the type is matched exactly";
}
