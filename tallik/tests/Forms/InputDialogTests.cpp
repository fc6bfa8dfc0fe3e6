/*
 * Drives the input dialog through its field, its two buttons and the keyboard, and checks what
 * reaches the callback, when the button is enabled and how the card is laid out. present() opens
 * the dialog in the kit's window and collects the handed-over texts in done; the other helpers
 * look the dialog up by name on each call. A closed dialog can still be found until settle() has
 * run the pending deletions, so tests ask the overlay whether it is shown and expect a null lookup
 * only after settling.
 */
#include "FormsFixture.h"
#include "Tallik/Widgets/Theme/KitColors.h"
#include "Tallik/Widgets/Text/KitLineEdit.h"
#include "Tallik/Widgets/Text/LinesLabel.h"
#include "Tallik/Widgets/Controls/OvalLink.h"
#include "Tallik/Widgets/Dialogs/TallikInputDialog.h"
#include "Tallik/Widgets/Dialogs/TallikWarningDialog.h"
#include "Tallik/Widgets/Layout/ChildLookup.h"
#include "TestSupport/TestPaths.h"

#include <QAbstractButton>
#include <QDir>
#include <QPointer>

#include <optional>
#include <vector>

using namespace Tallik::Widgets;

namespace {

class InputDialogTest : public FormsFixture {
protected:
    // Without a value the dialog opens with an empty field; a given one is its first text. The
    // turn at the end lets the dialog come up before a test touches it.
    void present(std::optional<QString> value = std::nullopt)
    {
        TallikInputDialog::present(
            ctx(), "Add new menu", [this](const QString& text) { done.push_back(text); }, "Name the new menu",
            "Add new menu", value);
        turn();
    }
    TallikInputDialog* dialog() { return childOf<TallikInputDialog>(root(), "inputDialog"); }
    // The cast is unchecked and the lookup isn't tested for null, so call this only while a dialog
    // exists.
    bool actionEnabled() { return !static_cast<OvalLink*>(dialog()->actionButton())->disabled(); }
    // Sends a press and a release for each character straight to the field, so this alone does not
    // prove that the field has the focus.
    void type(const QString& text) { QTest::keyClicks(dialog()->field(), text); }

    // One entry for each call of the callback, so its size also shows a missing or doubled call.
    std::vector<QString> done;
};

TEST_F(InputDialogTest, AGivenValueOpensWithItAndAnEnabledButtonThatClearingDisables)
{
    present("Main menu");
    ASSERT_NE(dialog(), nullptr);
    EXPECT_EQ(dialog()->field()->text(), "Main menu");
    EXPECT_TRUE(actionEnabled());
    dialog()->field()->selectAll();
    // With the whole text selected, one Backspace empties the field.
    QTest::keyClick(dialog()->field(), Qt::Key_Backspace);
    EXPECT_EQ(dialog()->field()->text(), "");
    EXPECT_FALSE(actionEnabled());
    EXPECT_EQ(dialog()->actionButton()->cursor().shape(), Qt::ArrowCursor);
    // A click on the disabled button must neither call back nor take the dialog away.
    clickOn(dialog()->actionButton());
    EXPECT_TRUE(done.empty());
    EXPECT_NE(dialog(), nullptr);
}

TEST_F(InputDialogTest, WithoutAValueTheFieldIsEmptyUnderItsHintAndTheButtonWaitsForText)
{
    present();
    EXPECT_EQ(dialog()->field()->text(), "");
    EXPECT_EQ(dialog()->field()->hint(), "Enter name");
    EXPECT_EQ(root()->focusWidget(), dialog()->field()) << "typing goes to the field";
    EXPECT_FALSE(actionEnabled());
    type("a");
    EXPECT_TRUE(actionEnabled());
    EXPECT_EQ(dialog()->actionButton()->cursor().shape(), Qt::PointingHandCursor);
}

TEST_F(InputDialogTest, TheButtonUnderThePointerStaysWhileTheFieldEmptiesAndFillsAgain)
{
    present();
    // The guarded pointer turns null if the button is deleted, so a button rebuilt on a text
    // change would be noticed even if the new one got the same address.
    QPointer<QWidget> button = dialog()->actionButton();
    ASSERT_TRUE(button);
    // The disabled colour is taken from the untouched dialog and compared again after the field
    // has been filled and emptied.
    const QColor off = static_cast<OvalLink*>(button.data())->color();
    type("a");
    EXPECT_EQ(dialog()->actionButton(), button.data()) << "the button is kept";
    ASSERT_TRUE(button);
    EXPECT_TRUE(actionEnabled());
    EXPECT_EQ(static_cast<OvalLink*>(button.data())->color(), QColor::fromRgba(KitColors::accent));
    QTest::keyClick(dialog()->field(), Qt::Key_Backspace);
    EXPECT_EQ(dialog()->actionButton(), button.data());
    EXPECT_FALSE(actionEnabled());
    EXPECT_EQ(static_cast<OvalLink*>(button.data())->color(), off);
    // Without this the colour checks would also pass for a button that looks the same in both
    // states.
    EXPECT_NE(off, QColor::fromRgba(KitColors::accent));
    // Saving a picture does not create missing folders, so the folder has to be there first.
    QDir().mkpath(QString(TK_BINARY_DIR) + "/grabs");
    EXPECT_TRUE(dialog()->grab().save(QString(TK_BINARY_DIR) + "/grabs/input-dialog-empty.png"));
    type("b");
    EXPECT_TRUE(dialog()->grab().save(QString(TK_BINARY_DIR) + "/grabs/input-dialog-filled.png"));
    clickOn(button);
    EXPECT_EQ(done, std::vector<QString>{"b"});
}

TEST_F(InputDialogTest, TheTextGoesOutExactlyAsTypedByTheButtonOrByEnter)
{
    const struct Case {
        const char* what;
        QString typed;
        bool byEnter;
    } cases[] = {
        {"button", "Sales", false},
        {"enter", "Sales", true},
        {"spaces only", "   ", false},
        {"spaces around, enter", "  After hours ", true},
    };
    // Each round opens a fresh dialog in the same window, so done is emptied first and the old
    // dialog is deleted at the end; otherwise the next lookup by name could find the old one.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        done.clear();
        present();
        type(c.typed);
        if (c.byEnter)
            QTest::keyClick(dialog()->field(), Qt::Key_Return);
        else
            clickOn(dialog()->actionButton());
        ASSERT_EQ(done.size(), 1u);
        // Nothing is trimmed: three spaces count as text, enable the button and come back as three
        // spaces.
        EXPECT_EQ(done[0], c.typed);
        // Closing takes effect in the overlay at once, while the object itself lives on until
        // settle().
        EXPECT_FALSE(OverlayLayer::isShown(ctx(), dialog()));
        settle();
        EXPECT_EQ(dialog(), nullptr);
    }
}

TEST_F(InputDialogTest, EnterInAnEmptyFieldDoesNothing)
{
    present();
    QTest::keyClick(dialog()->field(), Qt::Key_Return);
    // Qt tells the main Return key from the Enter key of the number pad, so both are tried.
    QTest::keyClick(dialog()->field(), Qt::Key_Enter);
    EXPECT_TRUE(done.empty());
    EXPECT_TRUE(OverlayLayer::isShown(ctx(), dialog()));
}

TEST_F(InputDialogTest, TheHundredAndFirstCharacterCannotBeTyped)
{
    present();
    const QString hundred(100, 'x');
    // Types 102 characters; the different last two make it plain that the y and z were refused and
    // the first hundred kept.
    type(hundred + "yz");
    EXPECT_EQ(dialog()->field()->text(), hundred);
    QTest::keyClick(dialog()->field(), Qt::Key_Return);
    ASSERT_EQ(done.size(), 1u);
    EXPECT_EQ(done[0].size(), 100);
}

TEST_F(InputDialogTest, EscapeLeavesItOpenAndTheCloseButtonClosesItWithoutCallingBack)
{
    present("Draft");
    key(Qt::Key_Escape, true, true);
    turn();
    EXPECT_TRUE(OverlayLayer::isShown(ctx(), dialog()));
    clickOn(dialog()->closeButton());
    turn();
    EXPECT_TRUE(done.empty());
    // Asks for an empty overlay, which is stricter than this one dialog not being shown.
    EXPECT_FALSE(OverlayLayer::hasItem(ctx()));
}

TEST_F(InputDialogTest, PresentingItClosesTheOverlayDialogThatIsOpen)
{
    TallikWarningDialog::show(ctx(), "Message", "Warning");
    turn();
    // Kept from before the input dialog opens, so that the same warning can be asked about
    // afterwards.
    auto* warning = root()->findChild<QWidget*>("warningDialog");
    ASSERT_TRUE(OverlayLayer::isShown(ctx(), warning));
    present();
    EXPECT_FALSE(OverlayLayer::isShown(ctx(), warning));
    EXPECT_TRUE(OverlayLayer::isShown(ctx(), dialog()));
}

TEST_F(InputDialogTest, TheCardIs350WideWithItsTextsFieldAndButtonInTheirStyles)
{
    present();
    TallikInputDialog* d = dialog();
    EXPECT_EQ(d->width(), 350);
    auto* title = childOf<LinesLabel>(d, "inputTitle");
    auto* message = childOf<LinesLabel>(d, "inputMessage");
    ASSERT_TRUE(title && message);
    EXPECT_EQ(title->font().pixelSize(), 24);
    EXPECT_EQ(title->font().weight(), QFont::DemiBold);
    EXPECT_EQ(title->shownLines(), QStringList{"Add new menu"});
    EXPECT_EQ(message->font().pixelSize(), 14);
    EXPECT_EQ(message->shownLines(), QStringList{"Name the new menu"});
    EXPECT_EQ(d->field()->font().pixelSize(), 16);
    // The button spans the card less 48 pixels, 302 in all.
    EXPECT_EQ(d->actionButton()->width(), 350 - 48);
    const QPoint closeAt = d->closeButton()->mapTo(d, QPoint(0, 0));
    EXPECT_EQ(closeAt.y(), 8);
    // The right edge lies at 342, as far from the side of the card as the button is from its top.
    EXPECT_EQ(closeAt.x() + d->closeButton()->width(), 350 - 8);
    // The order down the card: title, message, field, button.
    const auto topOf = [d](QWidget* w) { return w->mapTo(d, QPoint(0, 0)).y(); };
    EXPECT_LT(topOf(title), topOf(message));
    EXPECT_EQ(topOf(d->field()) - (topOf(message) + message->height()), 24);
    EXPECT_EQ(topOf(d->actionButton()) - (topOf(d->field()) + d->field()->height()), 16);
    EXPECT_EQ(d->height() - (topOf(d->actionButton()) + d->actionButton()->height()), 24);
    // Centred in the window.
    const QPoint at = d->mapTo(root(), QPoint(0, 0));
    // Half the card, 175, added to its left edge must meet the middle of the 800 wide window; the
    // one pixel allowed covers rounding.
    EXPECT_NEAR(at.x() + 175, 400, 1);
    EXPECT_NEAR(at.y() + d->height() / 2, 300, 1);
    // The field keeps at most 100 characters.
    d->field()->setText(QString(101, 'x'));
    EXPECT_EQ(d->field()->text(), QString(100, 'x'));
}

TEST_F(InputDialogTest, TheLimitCountsCharactersAsTheUserSeesThemSoAnEmojiIsOne)
{
    present();
    const QString smile = QString::fromUtf8("\U0001F600");
    const QString family = QString::fromUtf8("\U0001F468\u200D\U0001F469\u200D\U0001F467");
    QString hundred;
    // Each round adds two characters as the user sees them but ten UTF-16 units: two for the smile
    // and eight for the family, which is three pairs and two joiners. Fifty rounds give 100
    // characters in 500 units, so a limit counting units would cut the text far too early.
    for (int i = 0; i < 50; ++i) hundred += smile + family;
    // Pasted whole: the first 100 stay, the 101st goes.
    dialog()->field()->setText(hundred + smile);
    EXPECT_EQ(dialog()->field()->text(), hundred);
    // Typed at the end: refused, and the cursor stays at the end.
    dialog()->field()->end(false);
    type("q");
    EXPECT_EQ(dialog()->field()->text(), hundred);
    // The cursor position counts UTF-16 units, so the end is at 500, not at 100.
    EXPECT_EQ(dialog()->field()->cursorPosition(), hundred.size());
    // The enabled button comes in through the posted show of its layout.
    QCoreApplication::sendPostedEvents();
    grab(*dialog(), "input_dialog_character_limit");
    QTest::keyClick(dialog()->field(), Qt::Key_Return);
    ASSERT_EQ(done.size(), 1u);
    EXPECT_EQ(done[0], hundred);
}

} // namespace

// Stands after the unnamed namespace but can still use its fixture, since those names are visible
// in the rest of the file.
TEST_F(InputDialogTest, TheMessageBreaksOnlyAtItsLineBreaksAndEndsATooLongLineInAnEllipsis)
{
    const QString message = "Add a placeholder for the new menu now.\nName the new menu the way your callers will "
                            "hear it announced before the options";
    TallikInputDialog::present(
        ctx(), "Add new menu", [](const QString&) {}, message, "Add new menu", std::nullopt);
    turn();
    ASSERT_NE(dialog(), nullptr);
    // Found by name as a plain widget and then cast, so a widget of another type under that name
    // also gives null.
    auto* label = dynamic_cast<LinesLabel*>(dialog()->findChild<QWidget*>("inputMessage"));
    ASSERT_NE(label, nullptr);
    const QStringList lines = label->shownLines();
    ASSERT_EQ(lines.size(), 2) << lines.join('|').toStdString();
    EXPECT_EQ(lines[0], "Add a placeholder for the new menu now.");
    EXPECT_TRUE(lines[1].startsWith("Name the new menu")) << lines[1].toStdString();
    EXPECT_TRUE(lines[1].endsWith(QChar(0x2026))) << lines[1].toStdString();
    // The shortened line, ellipsis included, must fit the 302 pixels between the margins of the
    // card.
    EXPECT_LE(QFontMetrics(label->font()).horizontalAdvance(lines[1]), 350 - 48);
    grab(*dialog(), "input_dialog_long_message");

    // The call flow's own message fits whole.
    OverlayLayer::closeDialog(ctx(), dialog());
    turn();
    const QString flowMessage = "Add a placeholder for the new menu now.\nYou'll be able to finish its configuration later.";
    TallikInputDialog::present(
        ctx(), "Add new menu", [](const QString&) {}, flowMessage, "Add new menu", std::nullopt);
    turn();
    ASSERT_NE(dialog(), nullptr);
    // Looked up again, because the earlier label belongs to the dialog that was just closed.
    label = dynamic_cast<LinesLabel*>(dialog()->findChild<QWidget*>("inputMessage"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->shownLines().join('\n'), flowMessage);
}
